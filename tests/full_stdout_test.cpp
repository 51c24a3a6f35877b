// Standard output that takes no byte (/dev/full): whatever either program had to print there, a
// report, the help or the version, the run ends with status 1 and one line saying so.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using FullStdout = kervo::test::Sandbox;
using kervo::test::read_file;

// A whole run of a program, in a process of its own with /dev/full as its standard output and
// its standard error in a file; its exit status, or -1 when it did not end by itself.
int run_into_full(const std::function<int()>& program) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
    ::dup2(::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    ::alarm(30);
    ::_exit(program());
  }
  int status = -1;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int kervo_msh(const std::vector<std::string>& args) {
  Console io{std::cout, std::cerr};
  return run_tool(args, io, no_window);
}

int kervo(const std::vector<std::string>& args) {
  return read_command_line(args, std::cout, std::cerr).exit_status.value_or(-1);
}

TEST_F(FullStdout, EveryReportHelpAndVersionThatCannotBeWrittenEndsWithStatusOne) {
  const std::string arrow = arrow_path();
  ASSERT_EQ(
      run_msh({"export", arrow, "--format", "xbm", "--hotspot", "1,2", "-o", "hot.xbm"}).status, 0);
  const struct {
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {"kervo-msh", {"--help"}},
      {"kervo-msh", {"-h"}},
      {"kervo-msh", {"help"}},
      {"kervo-msh", {"--version"}},
      {"kervo-msh", {"check", arrow}},
      {"kervo-msh", {"check", arrow, arrow, arrow}},
      {"kervo-msh", {"check", "--help"}},
      {"kervo-msh", {"export", "--help"}},
      {"kervo-msh", {"import", "-h"}},
      {"kervo-msh", {"import", "hot.xbm", "-o", "out.msh"}},
      {"kervo-msh", {"export", arrow, "--format", "c", "-o", "-"}},
      {"kervo-msh", {"preview", arrow, "-o", "-"}},
      {"kervo", {"--help"}},
      {"kervo", {"-h"}},
      {"kervo", {"--version"}},
  };
  for (const auto& c : cases) {
    std::string line = c.program;
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE(line);
    const int status =
        run_into_full([&] { return c.program == "kervo" ? kervo(c.args) : kervo_msh(c.args); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file("err"),
              c.program + ": standard output: cannot write: No space left on device\n");
  }
  // The import's own file was written; only its report was lost.
  EXPECT_EQ(run_msh({"check", "out.msh"}).status, 0);
}

}  // namespace
}  // namespace kervo::msh::test
