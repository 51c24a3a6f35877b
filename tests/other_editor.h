#pragma once

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "editor/editor.h"
#include "host/scripted/scripted_host.h"
#include "platform/pc/machine.h"

// Another editor in the same folder, in a process of its own: forked before the test's own editor
// runs, it waits until the test says "start", then runs the whole editor on a scripted host of
// its own, and at the end says "end" and the editor's status. Its script and the test talk in
// lines over two pipes, so that the test decides when each of them goes on. Run by root, it can
// run as another user.
namespace kervo::test {

class OtherEditor {
 public:
  using Script = std::function<void(ScriptedHost&, OtherEditor&)>;

  explicit OtherEditor(const Script& script, uid_t user = ::geteuid(), gid_t group = ::getegid()) {
    int to_child[2], to_parent[2];
    if (::pipe(to_child) != 0 || ::pipe(to_parent) != 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(to_child[1]);
      ::close(to_parent[0]);
      in_ = to_child[0];
      out_ = to_parent[1];
      const bool as_user = user == ::geteuid() || (::setgroups(0, nullptr) == 0 &&
                                                   ::setgid(group) == 0 && ::setuid(user) == 0);
      if (as_user && hear() == "start") {
        ScriptedHost host;
        Machine pc(host);
        script(host, *this);
        const RunOutcome out = run_scripted(kervo_main);
        say("end " + std::to_string(out.status));
      }
      ::_exit(0);
    }
    ::close(to_child[0]);
    ::close(to_parent[1]);
    in_ = to_parent[0];
    out_ = to_child[1];
  }
  ~OtherEditor() {
    kill();
    ::close(in_);
    ::close(out_);
  }
  OtherEditor(const OtherEditor&) = delete;
  OtherEditor& operator=(const OtherEditor&) = delete;

  void say(const std::string& line) {
    const std::string l = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(out_, l.data(), l.size());
  }
  // The next line from the other side; "" when it has gone or said nothing for 30 s.
  std::string hear() {
    std::string line;
    char c;
    struct pollfd p = {in_, POLLIN, 0};
    while (::poll(&p, 1, 30000) == 1 && ::read(in_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Ends it at once, as a crash or `kill -9` would: its files stay where they are.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

}  // namespace kervo::test
