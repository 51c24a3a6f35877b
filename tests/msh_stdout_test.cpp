// -o - writes to standard output what -o FILE writes to the file, for every command and format;
// what a terminal cannot show is refused there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using MshStdout = kervo::test::Sandbox;
using kervo::test::read_file;

struct Command {
  std::vector<std::string> args;   // without the output, which the test adds
  std::string out;                 // the file output
  std::vector<std::string> files;  // what it writes, in the order standard output takes them
  bool binary;
};

std::vector<Command> commands() {
  const std::string arrow = arrow_path();
  std::vector<Command> r = {
      {{"export", arrow, "--format", "xbm", "--hotspot", "1,2"},
       "arrow.xbm",
       {"arrow.xbm", "arrow_mask.xbm"},
       false},
      {{"export", arrow, "--format", "xcursor", "--hotspot", "1,2"}, "out", {"out"}, true},
      {{"export", arrow, "--format", "png"}, "out", {"out"}, true},
      {{"preview", arrow}, "out", {"out"}, true},
      {{"com", arrow}, "out", {"out"}, true},
      {{"import", "arrow.png"}, "out", {"out"}, false},
      {{"import", "arrow.cursor"}, "out", {"out"}, false},
  };
  for (const char* f : {"c", "nasm", "masm", "pascal", "basic"}) {
    r.push_back({{"export", arrow, "--format", f}, "out", {"out"}, false});
  }
  return r;
}

std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += a + " ";
  return s;
}

TEST_F(MshStdout, StandardOutputGetsTheFilesBytes) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "xcursor", "--hotspot", "3,4", "-o",
                     "arrow.cursor"})
                .status,
            0);
  for (const Command& run : commands()) {
    std::vector<std::string> to_file = run.args, to_out = run.args;
    to_file.insert(to_file.end(), {"-o", run.out});
    to_out.insert(to_out.end(), {"-o", "-"});
    const Ran file = run_msh(to_file);
    ASSERT_EQ(file.status, 0) << joined(to_file) << file.err;
    std::string want;
    for (const std::string& f : run.files) want += read_file(f);
    const Ran out = run_msh(to_out);
    EXPECT_EQ(out.status, 0) << joined(to_out) << out.err;
    EXPECT_TRUE(out.out == want) << joined(to_out) << " wrote " << out.out.size() << " bytes, not "
                                 << want.size();
    // A report beside the file goes to standard error, out of the file's way.
    EXPECT_EQ(out.err, file.err + file.out) << joined(to_out);
  }
  EXPECT_EQ(run_msh({"import", "arrow.cursor", "-o", "-"}).err,
            "arrow.cursor: hot spot 3,4 (give --hotspot 3,4 to preview, try and export)\n");
}

// A terminal shows text formats as they are and refuses binary ones, writing nothing.
TEST_F(MshStdout, ATerminalRefusesBinaryOutput) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "xcursor", "-o", "arrow.cursor"}).status,
            0);
  for (const Command& run : commands()) {
    std::vector<std::string> args = run.args;
    args.insert(args.end(), {"-o", "-"});
    std::ostringstream out, err;
    Console io{out, err, true};
    const int status = run_tool(args, io, no_window);
    EXPECT_EQ(status, run.binary ? 1 : 0) << joined(args);
    EXPECT_EQ(out.str().empty(), run.binary) << joined(args);
    if (run.binary) {
      EXPECT_TRUE(err.str().starts_with("kervo-msh: will not write ")) << err.str();
      EXPECT_TRUE(err.str().ends_with(
          " to a terminal; redirect standard output to a file or a pipe, or give -o FILE\n"))
          << err.str();
    }
  }
}

// What the far end of a terminal has been shown: at least `least` bytes, or all that came within
// five seconds, and whatever came with them.
std::string shown_on(int master, size_t least) {
  std::string got;
  char buf[4096];
  for (pollfd p{master, POLLIN, 0}; got.size() < least && ::poll(&p, 1, 5000) == 1;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) got.append(buf, n);
  return got;
}

// A terminal by another name is refused as standard output on one is: a descriptor the program
// was given (/dev/stdout, /proc/self/fd/1, /dev/fd/2), the terminal's own device or a link to it,
// the controlling terminal /dev/tty. The terminal shows the one message and none of the bytes;
// text still goes to it.
TEST_F(MshStdout, ATerminalByAnyNameRefusesBinaryOutput) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  ASSERT_EQ(::fcntl(master, F_SETFL, O_NONBLOCK), 0);
  const std::string device = ::ptsname(master);
  const int terminal = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios raw;
  ASSERT_EQ(::tcgetattr(terminal, &raw), 0);
  ::cfmakeraw(&raw);  // the bytes as written, line ends too
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &raw), 0);
  std::filesystem::create_symlink(device, "tty-link");
  // The terminal is the run's standard output and error, and its controlling terminal.
  const auto on_terminal = [terminal] {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    ::dup2(terminal, STDOUT_FILENO);
    ::dup2(terminal, STDERR_FILENO);
  };
  const std::string arrow = arrow_path();
  const struct {
    std::vector<std::string> args;
    std::string what;
  } binary[] = {
      {{"export", arrow, "--format", "png"}, "a PNG"},
      {{"export", arrow, "--format", "xcursor"}, "an Xcursor file"},
      {{"preview", arrow}, "a PNG"},
      {{"com", arrow}, "a DOS program"},
  };
  const std::vector<std::string> text = {"export", arrow, "--format", "nasm"};
  const std::string table = run_msh({"export", arrow, "--format", "nasm", "-o", "-"}).out;
  for (const std::string name :
       {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/2", "/proc/thread-self/fd/1", "/dev/tty",
        device.c_str(), "tty-link"}) {
    for (const auto& b : binary) {
      std::vector<std::string> args = b.args;
      args.insert(args.end(), {"-o", name});
      const std::string message = "kervo-msh: will not write " + b.what +
                                  " to a terminal; redirect standard output to a file or a pipe, "
                                  "or give -o FILE\n";
      EXPECT_EQ(run_msh_apart(on_terminal, args), 1) << joined(args);
      const std::string got = shown_on(master, message.size());
      EXPECT_TRUE(got == message) << joined(args) << ": the terminal was shown " << got.size()
                                  << " bytes: " << got.substr(0, 80);
    }
    std::vector<std::string> args = text;
    args.insert(args.end(), {"-o", name});
    EXPECT_EQ(run_msh_apart(on_terminal, args), 0) << joined(args);
    EXPECT_TRUE(shown_on(master, table.size()) == table) << joined(args);
  }
  ::close(terminal);
  ::close(master);
}

}  // namespace
}  // namespace kervo::msh::test
