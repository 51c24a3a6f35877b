#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

TEST_F(CommandLineTest, AGoodFileIsReadStrictlyBeforeTheEditorStarts) {
  msh::test::write_file("mixed.msh", msh::test::kMixedMsh);
  msh::test::write_file("-odd.msh", msh::test::kMixedMsh);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"mixed.msh"}, {"--", "-odd.msh"}}) {
    const Said s = read(args);
    EXPECT_FALSE(s.line.exit_status);
    ASSERT_TRUE(s.line.opened);
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) ASSERT_EQ(s.line.opened->at(r, c), msh::test::mixed(r, c));
    }
    EXPECT_EQ(s.out + s.err, "");
  }
}

TEST_F(CommandLineTest, ABadFileSaysWhereAndWhyWithStatusOne) {
  std::filesystem::create_directory("dir.msh");
  msh::test::write_file("short.msh", "unsigned int pontr[]={\r\n0x0000, 0x0001};\r\n");
  msh::test::write_file("big.msh", "unsigned int pontr[]={\n0x10000");
  msh::test::write_file("nul.msh", std::string("{\n  \0", 5));
  const struct {
    const char* file;
    std::string err;
  } cases[] = {
      {"missing.msh", "kervo: missing.msh: cannot read: No such file or directory\n"},
      {"dir.msh", "kervo: dir.msh: cannot read: Is a directory\n"},
      {"short.msh", "kervo: short.msh:2:15: only 2 words: a pointer has 32\n"},
      {"big.msh", "kervo: big.msh:2:1: '0x10000' is over 0xffff, the largest word\n"},
      {"nul.msh", "kervo: nul.msh:2:3: NUL byte: this is not a text file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Said s = read({c.file});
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
