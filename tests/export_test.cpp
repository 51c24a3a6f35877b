#include "editor/export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "editor/grid.h"
#include "input/input.h"
#include "platform/graphics.h"
#include "tests/grid_model.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

class Export : public Pc {
 protected:
  Export() {
    hidemouse();
    drawgrid();
  }
  void paint(int r, int c, int colour) {
    hidemouse();
    setfillstyle(SOLID_FILL, colour);
    floodfill(cellx(c), celly(r), 13);
    showmouse();
  }
  void paint_all(int colour) {
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) paint(r, c, colour);
    }
  }
};

TEST_F(Export, AnEmptyGridIsAllTransparent) {
  ASSERT_TRUE(exportcursor("empty.msh"));
  const std::string expected =
      "unsigned int pontr[]={\r\n"
      "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
      "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
      "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
      "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
      "\r\n"
      "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
      "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
      "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
      "0x0000, 0x0000, 0x0000, 0x0000};\r\n";
  EXPECT_EQ(read_file("empty.msh"), expected);
  EXPECT_EQ(expected.size(), 298u);
  expect_pointer_rule(m);
}

TEST_F(Export, TheThreeCellExample) {
  paint(0, 0, 0);
  paint(1, 0, 63);
  paint(2, 0, 5);
  ASSERT_TRUE(exportcursor("three.msh"));
  EXPECT_EQ(read_file("three.msh"),
            "unsigned int pontr[]={\r\n"
            "0x7fff, 0x7fff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "\r\n"
            "0x0000, 0x8000, 0x8000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0000};\r\n");
}

TEST_F(Export, WholeGridsOfEachKind) {
  struct Case {
    int colour;
    uint16_t screen, cursor;
  };
  for (Case c :
       {Case{5, 0xffff, 0xffff}, {0, 0x0000, 0x0000}, {63, 0x0000, 0xffff}, {62, 0xffff, 0x0000}}) {
    SCOPED_TRACE(c.colour);
    paint_all(c.colour);
    ASSERT_TRUE(exportcursor("all.msh"));
    EXPECT_EQ(read_file("all.msh"), saved_file(words(c.screen, c.cursor)));
  }
}

TEST_F(Export, TheLeftColumnIsTheTopBit) {
  for (int r = 0; r < 16; ++r) {
    paint(r, 0, 0);
    paint(r, 15, 5);
  }
  ASSERT_TRUE(exportcursor("cols.msh"));
  // Column 0 black clears bit 15 of the screen mask; column 15 Reversal sets bit 0 of both.
  EXPECT_EQ(read_file("cols.msh"), saved_file(words(0x7fff, 0x0001)));
  paint_all(62);
  for (int r = 0; r < 16; ++r) paint(r, 0, 63);
  ASSERT_TRUE(exportcursor("cols.msh"));
  EXPECT_EQ(read_file("cols.msh"), saved_file(words(0x7fff, 0x8000)));
}

TEST_F(Export, ExportingTwiceGivesTheSameFile) {
  paint(3, 4, 63);
  paint(9, 12, 5);
  ASSERT_TRUE(exportcursor("a.msh"));
  ASSERT_TRUE(exportcursor("b.msh"));
  EXPECT_EQ(read_file("a.msh"), read_file("b.msh"));
  EXPECT_EQ(read_file("a.msh").size(), 298u);
}

TEST_F(Export, AnotherColourReadsAsBlack) {
  paint(0, 0, 2);
  ASSERT_TRUE(exportcursor("odd.msh"));
  EXPECT_EQ(read_file("odd.msh").substr(24, 6), "0x7fff");
}

TEST_F(Export, AFailedSaveLeavesNothingAndKeepsTheOlderFile) {
  paint(0, 0, 0);
  { std::ofstream("old.msh") << "older"; }
  ::chmod("old.msh", 0640);
  Pixels before = pixels(m);
  const long size = 298;
  for (long n = 0; n < size; ++n) {
    m.files.faults.write_budget = n;
    const std::string err = stderr_of([] { EXPECT_FALSE(exportcursor("old.msh")); });
    EXPECT_NE(err.find("old.msh"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  }
  m.files.faults.write_budget = -1;
  EXPECT_EQ(m.bells, size);
  EXPECT_EQ(read_file("old.msh"), "older");
  EXPECT_EQ(files(), std::vector<std::string>{"old.msh"}) << "no temporary file is left";
  EXPECT_EQ(compare(m, before, "export-failed"), "same");

  ASSERT_TRUE(exportcursor("old.msh"));
  EXPECT_EQ(read_file("old.msh").size(), 298u);
  struct stat st;
  ::stat("old.msh", &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
}

TEST_F(Export, ANewFileGetsTheUsualPermissions) {
  const mode_t old = ::umask(022);
  ASSERT_TRUE(exportcursor("new.msh"));
  ::umask(old);
  struct stat st;
  ::stat("new.msh", &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Export, UnwritablePlacesFailWithAReason) {
  std::filesystem::create_directory("taken.msh");
  for (const char* name : {"missing/dir/x.msh", "taken.msh", ""}) {
    SCOPED_TRACE(name);
    const std::string err = stderr_of([name] { EXPECT_FALSE(exportcursor(name)); });
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  }
  m.files.faults.fail_create = true;
  EXPECT_FALSE(exportcursor("ro.msh"));
  EXPECT_EQ(m.bells, 4);
  EXPECT_EQ(files(), std::vector<std::string>{"taken.msh"});
}

}  // namespace
}  // namespace kervo::test
