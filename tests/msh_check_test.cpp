#include <gtest/gtest.h>

#include <filesystem>

#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using MshCheck = kervo::test::Sandbox;

TEST_F(MshCheck, SaysOkForTheEditorsFile) {
  const Ran r = run_msh({"check", arrow_path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, arrow_path() + ": ok\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(MshCheck, ReportsEveryBadFileAndGoesOn) {
  write_file("good.msh", kMixedMsh);
  std::string over = kMixedMsh;
  write_file("over.msh", over.replace(over.find("0x00ff"), 6, "0x100ff"));
  // 24 + 34 + 34 bytes of lines, then "0xff00, ": nine words.
  write_file("cut.msh", std::string(kMixedMsh).substr(0, 100));
  write_file("binary.msh", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  std::filesystem::create_directory("dir.msh");
  const Ran r = run_msh({"check", "good.msh", "over.msh", "cut.msh", "binary.msh", "none.msh",
                         "dir.msh", "good.msh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "good.msh: ok\ngood.msh: ok\n");
  EXPECT_EQ(r.err,
            "kervo-msh: over.msh:2:1: '0x100ff' is over 0xffff, the largest word\n"
            "kervo-msh: cut.msh:4:9: the file ends after 9 words, before the array's closing "
            "'};'\n"
            "kervo-msh: binary.msh:2:1: control byte 0x1a: this is not a text file\n"
            "kervo-msh: none.msh: cannot read: No such file or directory\n"
            "kervo-msh: dir.msh: cannot read: Is a directory\n");
}

TEST_F(MshCheck, RefusesAHugeFileUnread) {
  write_file("huge.msh", std::string(kMixedMsh) + std::string(2 << 20, ' '));
  const Ran r = run_msh({"check", "huge.msh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kervo-msh: huge.msh: cannot read: too large for a pointer file (over 1 MiB)\n");
}

TEST_F(MshCheck, TakesNamesThatLookLikeOptionsAfterDoubleDash) {
  write_file("-odd.msh", kMixedMsh);
  const Ran r = run_msh({"check", "--", "-odd.msh"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "-odd.msh: ok\n");
}

}  // namespace
}  // namespace kervo::msh::test
