#include "app/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "editor/version.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using CommandLineTest = Sandbox;

struct Said {
  CommandLine line;
  std::string out, err;
};

Said read(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandLine line = read_command_line(args, out, err);
  return {line, out.str(), err.str()};
}

// The command line with only the file named, read as a user for whom permissions hold (nobody,
// when the test runs as root). Bytes to feed, when given, go into the file, a FIFO, as it is read.
Said read_file_named(const std::vector<std::string>& args, const std::string& fed = "") {
  const std::string& file = args.back();
  std::thread feeder;
  if (!fed.empty()) {
    feeder = std::thread([&] { std::ofstream(file, std::ios::binary) << fed; });
  }
  // A reader that never sees the FIFO's end ends the suite rather than hanging it.
  ::alarm(30);
  const bool root = ::geteuid() == 0;
  if (root) {
    EXPECT_EQ(::seteuid(65534), 0);
  }
  Said s = read(args);
  if (root) {
    EXPECT_EQ(::seteuid(0), 0);
  }
  if (feeder.joinable()) {
    // A reader that never opened the FIFO would leave the feeder waiting for one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    feeder.join();
    if (fd >= 0) ::close(fd);
  }
  ::alarm(0);
  return s;
}

void make_fifo(const char* name) {
  ASSERT_EQ(::mkfifo(name, 0600), 0);
  std::filesystem::permissions(name, std::filesystem::perms::all);
}

const std::string kVersion = std::string("kervo ") + kervo_version() + "\n";
const std::string kUsage = "Usage: kervo [FILE.msh]\n";

TEST_F(CommandLineTest, HelpVersionAndMistakesEndAtOnce) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out_starts, err;
  } cases[] = {
      {{"--help"}, 0, kUsage, ""},
      {{"-h"}, 0, kUsage, ""},
      {{"a.msh", "--help"}, 0, kUsage, ""},
      {{"--version"}, 0, kVersion, ""},
      {{"--frob"}, 2, "", "kervo: unknown option '--frob'\n" + kUsage},
      {{"-x", "--help"}, 2, "", "kervo: unknown option '-x'\n" + kUsage},
      {{"--version=2"}, 2, "", "kervo: unknown option '--version=2'\n" + kUsage},
      {{"a.msh", "b.msh"}, 2, "", "kervo: one file at a time, not 2\n" + kUsage},
      {{"--", "-h", "x"}, 2, "", "kervo: one file at a time, not 2\n" + kUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Said s = read(c.args);
    ASSERT_TRUE(s.line.exit_status);
    EXPECT_EQ(*s.line.exit_status, c.status);
    EXPECT_EQ(s.out.substr(0, c.out_starts.size()), c.out_starts);
    if (c.out_starts.empty()) {
      EXPECT_EQ(s.out, "");
    }
    EXPECT_EQ(s.err, c.err);
  }
  EXPECT_TRUE(files().empty());
}

TEST_F(CommandLineTest, NoArgumentsStartAnEmptyGrid) {
  const Said s = read({});
  EXPECT_FALSE(s.line.exit_status);
  EXPECT_FALSE(s.line.opened);
  EXPECT_EQ(s.out + s.err, "");
}

// A file that may only be read, a FIFO, and a file of exactly the largest size are read as a file
// is.
TEST_F(CommandLineTest, AGoodFileIsReadStrictlyBeforeTheEditorStarts) {
  const std::string good = msh::test::kMixedMsh;
  msh::test::write_file("mixed.msh", good);
  msh::test::write_file("-odd.msh", good);
  msh::test::write_file("locked.msh", good);
  std::filesystem::permissions("locked.msh", std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  msh::test::write_file("largest.msh", good + std::string((1 << 20) - good.size(), ' '));
  make_fifo("good.fifo");
  const struct {
    std::vector<std::string> args;
    std::string fed;
  } cases[] = {
      {{"mixed.msh"}, ""},   {{"--", "-odd.msh"}, ""}, {{"locked.msh"}, ""},
      {{"largest.msh"}, ""}, {{"good.fifo"}, good},
  };
  for (const auto& way : cases) {
    SCOPED_TRACE(way.args.back());
    const Said s = read_file_named(way.args, way.fed);
    EXPECT_FALSE(s.line.exit_status);
    ASSERT_TRUE(s.line.opened);
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) ASSERT_EQ(s.line.opened->at(r, c), msh::test::mixed(r, c));
    }
    EXPECT_EQ(s.out + s.err, "");
  }
}

// An odd name is quoted as ls quotes it, so that the message stays one line. An endless stream is
// refused once it passes the limit.
TEST_F(CommandLineTest, ABadFileSaysWhereAndWhyWithStatusOne) {
  std::filesystem::create_directory("dir.msh");
  const std::string two_words = "unsigned int pontr[]={\r\n0x0000, 0x0001};\r\n";
  msh::test::write_file("short.msh", two_words);
  msh::test::write_file("big.msh", "unsigned int pontr[]={\n0x10000");
  msh::test::write_file("nul.msh", std::string("{\n  \0", 5));
  msh::test::write_file("huge.msh", std::string((1 << 20) + 1, ' '));
  msh::test::write_file("a\033[31mb\n.msh", two_words);
  make_fifo("short.fifo");
  const std::string too_large = "cannot read: too large for a pointer file (over 1 MiB)\n";
  const struct {
    const char* file;
    std::string fed;
    std::string err;
  } cases[] = {
      {"missing.msh", "", "kervo: missing.msh: cannot read: No such file or directory\n"},
      {"dir.msh", "", "kervo: dir.msh: cannot read: Is a directory\n"},
      {"huge.msh", "", "kervo: huge.msh: " + too_large},
      {"/dev/zero", "", "kervo: /dev/zero: " + too_large},
      {"short.msh", "", "kervo: short.msh:2:15: only 2 words: a pointer has 32\n"},
      {"short.fifo", two_words, "kervo: short.fifo:2:15: only 2 words: a pointer has 32\n"},
      {"a\033[31mb\n.msh", "",
       "kervo: 'a'$'\\033''[31mb'$'\\n''.msh':2:15: only 2 words: a pointer has 32\n"},
      {"big.msh", "", "kervo: big.msh:2:1: '0x10000' is over 0xffff, the largest word\n"},
      {"nul.msh", "", "kervo: nul.msh:2:3: NUL byte: this is not a text file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Said s = read_file_named({c.file}, c.fed);
    ASSERT_TRUE(s.line.exit_status);
    EXPECT_EQ(*s.line.exit_status, 1);
    EXPECT_FALSE(s.line.opened);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, c.err);
  }
}

TEST_F(CommandLineTest, TheToolToldItsVersion) {
  const msh::test::Ran r = msh::test::run_msh({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("kervo-msh ") + kervo_version() + "\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace kervo::test
