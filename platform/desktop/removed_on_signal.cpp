#include "platform/desktop/removed_on_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace kervo {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// More than a replacement makes at once: a temporary file for each file of a set, and one more
// while new bytes are filled.
constexpr int kNotes = 8;
char noted[kNotes][PATH_MAX];
std::atomic<bool> in_use[kNotes];
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

sigset_t the_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kSignals) sigaddset(&set, s);
  return set;
}

// Only what a signal handler may call: unlink and raise.
void remove_noted(int signal) {
  for (int i = 0; i < kNotes; ++i) {
    if (in_use[i].load(std::memory_order_acquire)) ::unlink(noted[i]);
  }
  // The action is the default again (SA_RESETHAND), and the signal is held while this runs: it
  // ends the program as soon as this returns.
  ::raise(signal);
}

}  // namespace

RemovalOnSignal::RemovalOnSignal() {
  struct sigaction removing {};
  removing.sa_handler = remove_noted;
  removing.sa_mask = the_signals();
  removing.sa_flags = SA_RESETHAND;
  static_assert(std::size(kSignals) == std::extent_v<decltype(taken_)>);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction was {};
    taken_[i] = ::sigaction(kSignals[i], nullptr, &was) == 0 && (was.sa_flags & SA_SIGINFO) == 0 &&
                was.sa_handler == SIG_DFL && ::sigaction(kSignals[i], &removing, nullptr) == 0;
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (taken_[i]) ::signal(kSignals[i], SIG_DFL);
  }
}

int make_temporary(std::string* path_template, int* note) {
  const sigset_t signals = the_signals();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &signals, &before);
  const int fd = ::mkstemp(path_template->data());
  const int error = errno;
  *note = -1;
  for (int i = 0; fd >= 0 && path_template->size() < PATH_MAX && i < kNotes; ++i) {
    if (in_use[i].load(std::memory_order_relaxed)) continue;
    std::memcpy(noted[i], path_template->c_str(), path_template->size() + 1);
    in_use[i].store(true, std::memory_order_release);
    *note = i;
    break;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return fd;
}

void forget_temporary(int note) {
  if (note >= 0) in_use[note].store(false, std::memory_order_release);
}

}  // namespace kervo
