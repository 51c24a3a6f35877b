#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kervo {

namespace {

// DOS gives the lowest handle not in use, from `first` (past the standard devices) up, so that
// handles stay small however many files a long session opens: callers keep them in 16 bits.
int lowest_free(const std::map<int, int>& handles, int first) {
  int h = first;
  for (auto it = handles.lower_bound(first); it != handles.end() && it->first == h; ++it) ++h;
  return h;
}

}  // namespace

DosFiles::~DosFiles() {
  for (auto& [h, fd] : handles_) ::close(fd);
}

int DosFiles::remove(const char* name) {
  if (faults.fail_delete) return -1;
  int r = ::unlink(name);
  if (r == 0) created_.erase(name);
  return r == 0 ? 0 : -1;
}

int DosFiles::create(const char* name) {
  if (faults.fail_create) return -1;
  int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  created_.insert(name);
  const int h = lowest_free(handles_, first_handle_);
  handles_[h] = fd;
  return h;
}

int DosFiles::open(const char* name) {
  if (faults.fail_open) return -1;
  // Non-blocking so that a FIFO planted under the name cannot stall the program; anything but a
  // regular file is refused.
  int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int h = lowest_free(handles_, first_handle_);
  handles_[h] = fd;
  return h;
}

long DosFiles::read(int handle, void* buf, size_t n) {
  auto it = handles_.find(handle);
  if (it == handles_.end() || faults.fail_read) return -1;
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(it->second, static_cast<char*>(buf) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

size_t DosFiles::allow_write(size_t n) {
  if (faults.write_budget < 0) return n;
  size_t allowed = std::min(n, static_cast<size_t>(faults.write_budget));
  faults.write_budget -= static_cast<long>(allowed);
  return allowed;
}

long DosFiles::write(int handle, const void* buf, size_t n) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -1;
  size_t want = allow_write(n);
  size_t put = 0;
  while (put < want) {
    ssize_t r = ::write(it->second, static_cast<const char*>(buf) + put, want - put);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    put += static_cast<size_t>(r);
  }
  return static_cast<long>(put);
}

int DosFiles::close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -1;
  int r = ::close(it->second);
  handles_.erase(it);
  return faults.fail_close || r != 0 ? -1 : 0;
}

void DosFiles::remove_created() {
  for (const std::string& name : created_) ::unlink(name.c_str());
  created_.clear();
}

}  // namespace kervo
