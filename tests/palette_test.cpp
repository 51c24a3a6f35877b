#include <gtest/gtest.h>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using Palette = Pc;
using Rgb = ColourRegisters::Rgb;

TEST(ColourRegisters, StartWithTheStandardVgaValuesAndPalette) {
  ColourRegisters c;
  EXPECT_EQ(c.reg(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(c.reg(1), (Rgb{0, 0, 42}));
  EXPECT_EQ(c.reg(5), (Rgb{42, 0, 42}));
  EXPECT_EQ(c.reg(20), (Rgb{42, 21, 0}));
  EXPECT_EQ(c.reg(56), (Rgb{21, 21, 21}));
  EXPECT_EQ(c.reg(63), (Rgb{63, 63, 63}));
  const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int p = 0; p < 16; ++p) EXPECT_EQ(c.palette(p), expected[p]) << p;
  EXPECT_EQ(c.argb(6), 0xFFAA5500u) << "brown is register 20, 6-bit values scaled to 8 bits";
}

TEST(ColourRegisters, PortsLoadRedGreenBlueAndAdvanceTheIndex) {
  ColourRegisters c;
  c.write_port(0x3C8, 62);
  for (uint8_t v : {1, 2, 3, 4, 5, 6}) c.write_port(0x3C9, v);
  EXPECT_EQ(c.reg(62), (Rgb{1, 2, 3}));
  EXPECT_EQ(c.reg(63), (Rgb{4, 5, 6}));
  c.write_port(0x3C6, 0x0F);
  EXPECT_EQ(c.pixel_mask(), 0x0F);
}

TEST_F(Palette, ColorsLoadsExactlySevenRegisters) {
  ColourRegisters standard;
  const struct {
    int reg;
    Rgb rgb;
  } loaded[] = {{3, {63, 40, 35}},  {4, {63, 20, 20}},  {56, {51, 51, 51}}, {59, {59, 59, 59}},
                {60, {40, 50, 60}}, {61, {35, 35, 35}}, {62, {44, 44, 44}}};
  for (int r = 0; r < 256; ++r) {
    Rgb want = standard.reg(r);
    for (auto& l : loaded) {
      if (l.reg == r) want = l.rgb;
    }
    EXPECT_EQ(m.colours.reg(r), want) << "register " << r;
  }
  ColourRegisters once = m.colours;
  colors();
  for (int r = 0; r < 256; ++r) EXPECT_EQ(m.colours.reg(r), once.reg(r)) << r;
}

TEST_F(Palette, Win3dOfTheWholeScreenLeavesTheLastColumnAndRow) {
  hidemouse();
  win3d(0, 0, 639, 479);
  for (int y = 0; y < 480; ++y) EXPECT_EQ(getpixel(639, y), 0u) << y;
  for (int x = 0; x < 640; ++x) EXPECT_EQ(getpixel(x, 479), 0u) << x;
  EXPECT_EQ(getpixel(0, 0), 14u);
  EXPECT_EQ(getpixel(638, 478), 0u);
  EXPECT_EQ(getpixel(320, 240), 8u);
  showmouse();
  expect_pointer_rule(m);
}

TEST_F(Palette, Win3dDrawsTheBevelInItsOrder) {
  hidemouse();
  setfillstyle(SOLID_FILL, 5);
  bar(0, 0, 20, 20);
  win3d(2, 2, 12, 10);
  // Outer ring grey top-left and black bottom-right, two white lines, a grey shadow line, the
  // light grey face; column 12 and row 10 untouched.
  EXPECT_EQ(region(m, 1, 1, 13, 11),
            "5555555555555\n"
            "5eeeeeeeeee55\n"
            "5effffffff055\n"
            "5efffffffe055\n"
            "5eff88888e055\n"
            "5eff88888e055\n"
            "5eff88888e055\n"
            "5efeeeeeee055\n"
            "5e00000000055\n"
            "5555555555555\n"
            "5555555555555\n");
  EXPECT_EQ(m.graphics.getcolor(), 0);
  EXPECT_EQ(m.graphics.fill_colour(), 8);
  showmouse();
  expect_pointer_rule(m);
}

TEST_F(Palette, CreateframeWithAnEmptyCaptionBlanksTwoColumns) {
  hidemouse();
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(6, 6, 15, 10);  // an odd height: the bar reaches one row each side
  createframe("", 10, 10, 60, 40, 1);
  EXPECT_EQ(region(m, 28, 9, 33, 11),
            "008800\n"
            "118811\n"
            "008800\n");
  EXPECT_EQ(m.graphics.getcolor(), 1);
  showmouse();
}

}  // namespace
}  // namespace kervo::test
