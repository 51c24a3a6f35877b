#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support.h"

namespace kervo::test {
namespace {

using Graphics = Pc;

TEST_F(Graphics, InitgraphClearsToBlackWithTheDefaultState) {
  setfillstyle(SOLID_FILL, 5);
  bar(0, 0, 639, 479);
  int d = VGA, g = VGAHI;
  initgraph(&d, &g, "");
  for (int y : {0, 240, 479}) {
    for (int x : {0, 320, 639}) EXPECT_EQ(getpixel(x, y), 0u);
  }
  EXPECT_EQ(m.graphics.getcolor(), 15);
  EXPECT_EQ(textheight("x"), 10);
}

TEST_F(Graphics, OnlyTheLowFourBitsOfAColourReachAPixel) {
  struct Case {
    int colour;
    unsigned pixel;
  };
  for (Case c : {Case{56, 8}, {59, 11}, {61, 13}, {62, 14}, {63, 15}, {5, 5}, {0, 0}}) {
    setfillstyle(SOLID_FILL, c.colour);
    bar(10, 10, 10, 10);
    setcolor(c.colour);
    line(20, 20, 20, 20);
    EXPECT_EQ(getpixel(10, 10), c.pixel) << c.colour;
    EXPECT_EQ(getpixel(20, 20), c.pixel) << c.colour;
  }
}

TEST_F(Graphics, LineDrawsBothEndsInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (Case c : {Case{10, 10, 20, 10},
                 {20, 10, 10, 10},
                 {10, 10, 10, 20},
                 {10, 20, 10, 10},
                 {10, 10, 17, 13},
                 {17, 13, 10, 10},
                 {3, 9, 1, 2},
                 {5, 5, 5, 5}}) {
    int d = VGA, g = VGAHI;
    initgraph(&d, &g, "");
    setcolor(7);
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(getpixel(c.x1, c.y1), 7u);
    EXPECT_EQ(getpixel(c.x2, c.y2), 7u);
  }
}

TEST_F(Graphics, DrawingOffTheScreenIsClipped) {
  setcolor(9);
  line(-100, 240, 800, 240);
  line(320, -5000, 320, 5000);
  rectangle(-10, -10, 700, 500);
  setfillstyle(SOLID_FILL, 3);
  bar(630, 470, 2000, 2000);
  bar(-2000, -2000, -1, -1);
  floodfill(-1, 5, 13);
  floodfill(640, 5, 13);
  EXPECT_EQ(getpixel(0, 240), 9u);
  EXPECT_EQ(getpixel(639, 240), 9u);
  EXPECT_EQ(getpixel(320, 0), 9u);
  EXPECT_EQ(getpixel(639, 479), 3u);
  EXPECT_EQ(getpixel(0, 0), 0u);
  EXPECT_EQ(getpixel(-1, 0), 0u);
  EXPECT_EQ(getpixel(640, 480), 0u);
}

TEST_F(Graphics, RectangleIsAOnePixelOutline) {
  setcolor(1);
  rectangle(2, 3, 6, 5);
  EXPECT_EQ(region(m, 1, 2, 7, 6),
            "0000000\n"
            "0111110\n"
            "0100010\n"
            "0111110\n"
            "0000000\n");
}

TEST_F(Graphics, FloodFillStaysInsideTheBorderAndFillsThroughItsOwnColour) {
  setcolor(13);
  rectangle(0, 0, 8, 6);
  line(4, 0, 4, 6);
  // Part of the region already holds the fill colour, and another colour besides.
  setfillstyle(SOLID_FILL, 5);
  bar(1, 1, 2, 2);
  setfillstyle(SOLID_FILL, 7);
  bar(2, 4, 3, 5);
  setfillstyle(SOLID_FILL, 5);
  floodfill(3, 3, 13);
  EXPECT_EQ(region(m, 0, 0, 9, 7),
            "ddddddddd0\n"
            "d555d000d0\n"
            "d555d000d0\n"
            "d555d000d0\n"
            "d555d000d0\n"
            "d555d000d0\n"
            "ddddddddd0\n"
            "0000000000\n")
      << "the fill leaked out or stopped at pixels of its own colour";
}

TEST_F(Graphics, FloodFillIsFourConnected) {
  setcolor(13);
  // A diagonal of border pixels separates the corners.
  for (int i = 0; i < 5; ++i) line(i, 4 - i, i, 4 - i);
  setfillstyle(SOLID_FILL, 2);
  floodfill(0, 0, 13);
  EXPECT_EQ(region(m, 0, 0, 5, 4),
            "2222d0\n"
            "222d00\n"
            "22d000\n"
            "2d0000\n"
            "d00000\n");
}

TEST_F(Graphics, FloodFillOnABorderPixelDoesNothing) {
  setcolor(13);
  line(0, 0, 5, 0);
  setfillstyle(SOLID_FILL, 2);
  floodfill(2, 0, 13);
  EXPECT_EQ(region(m, 0, 0, 5, 1), "dddddd\n000000\n");
}

TEST_F(Graphics, FloodFillOfTheWholeScreenDoesNotRecurse) {
  setfillstyle(SOLID_FILL, 6);
  floodfill(320, 240, 13);
  EXPECT_EQ(getpixel(0, 0), 6u);
  EXPECT_EQ(getpixel(639, 479), 6u);
}

TEST_F(Graphics, ImageSizeSaysWhenABlockWouldBeTooLarge) {
  EXPECT_EQ(imagesize(0, 0, 639, 479), 0xFFFFu);
  EXPECT_LT(imagesize(0, 0, 639, 203), 0xFFFFu);
  EXPECT_EQ(imagesize(0, 0, 639, 204), 0xFFFFu);
  EXPECT_LT(imagesize(0, 0, 0, 0), 16u);
}

// A screen of distinct values, so a skipped pixel or a swapped nibble shows.
void paint_pattern() {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) machine().screen.set(x, y, (x * 7 + y * 3 + x / 5) & 15);
  }
}

TEST_F(Graphics, GetimageAndPutimageRoundTripAnyRectangle) {
  struct Case {
    int l, t, r, b, dx, dy;
  };
  for (Case c : {Case{0, 0, 0, 0, 5, 5},
                 {3, 4, 3, 40, 100, 7},
                 {10, 20, 11, 20, 0, 0},
                 {17, 9, 118, 60, 300, 400},
                 {0, 0, 639, 100, 0, 200},
                 {101, 7, 240, 8, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "-" << c.r << "," << c.b);
    paint_pattern();
    Pixels before = pixels(m);
    std::vector<unsigned char> block(imagesize(c.l, c.t, c.r, c.b));
    getimage(c.l, c.t, c.r, c.b, block.data());
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 479);
    putimage(c.dx, c.dy, block.data(), COPY_PUT, block.size());
    for (int y = c.t; y <= c.b; ++y) {
      for (int x = c.l; x <= c.r; ++x) {
        int sx = c.dx + x - c.l, sy = c.dy + y - c.t;
        if (sx < 640 && sy < 480) {
          ASSERT_EQ(getpixel(sx, sy), before[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Graphics, PutimageRefusesAShortOrForgedBlock) {
  paint_pattern();
  std::vector<unsigned char> block(imagesize(0, 0, 9, 9));
  getimage(0, 0, 9, 9, block.data());
  setfillstyle(SOLID_FILL, 0);
  bar(0, 0, 639, 479);
  Pixels blank = pixels(m);

  auto forged = [&](int w, int h) {
    std::vector<unsigned char> b = block;
    b[0] = static_cast<unsigned char>(w);
    b[1] = static_cast<unsigned char>(w >> 8);
    b[2] = static_cast<unsigned char>(h);
    b[3] = static_cast<unsigned char>(h >> 8);
    return b;
  };
  putimage(0, 0, block.data(), COPY_PUT, block.size() - 1);
  putimage(0, 0, block.data(), COPY_PUT, 3);
  putimage(0, 0, nullptr, COPY_PUT, 100);
  for (auto b : {forged(640, 480), forged(65535, 65535), forged(11, 10), forged(10, 11)}) {
    putimage(0, 0, b.data(), COPY_PUT, b.size());
  }
  EXPECT_EQ(compare(m, blank, "forged-block"), "same");
  // A sound block placed partly off the screen is clipped.
  putimage(635, 475, block.data(), COPY_PUT, block.size());
  EXPECT_NE(compare(m, blank, "clipped-block"), "same");
}

}  // namespace
}  // namespace kervo::test
