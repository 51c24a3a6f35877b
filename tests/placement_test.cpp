#include "host/placement.h"

#include <gtest/gtest.h>

namespace kervo {
namespace {

TEST(Placement, TheLargestWholeScaleThatFitsCentred) {
  struct Case {
    int w, h, scale, left, top;
  };
  const Case cases[] = {
      {640, 480, 1, 0, 0},     {1024, 768, 1, 192, 144},  {1279, 959, 1, 319, 239},
      {1280, 960, 2, 0, 0},    {1920, 1080, 2, 320, 60},  {1920, 1040, 2, 320, 40},
      {2560, 1440, 3, 320, 0}, {3840, 2160, 4, 640, 120}, {1100, 700, 1, 230, 110},
      {600, 400, 1, -20, -40},  // smaller than the picture: still 1x, clipped by the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Placement p = Placement::in(c.w, c.h);
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
  }
}

TEST(Placement, WindowPositionsMapBackToScreenPixelsClamped) {
  const Placement p = Placement::in(3840, 2160);  // 4x from (640, 120)
  struct Case {
    int wx, wy, x, y;
  };
  const Case cases[] = {
      {640, 120, 0, 0},       {643, 123, 0, 0},       {644, 124, 1, 1},
      {639, 119, 0, 0},       {0, 0, 0, 0},           {3199, 2039, 639, 479},
      {3200, 2040, 639, 479}, {3839, 2159, 639, 479}, {640 + 4 * 207, 120 + 4 * 157, 207, 157},
      {-5000, 9000, 0, 479},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy);
    EXPECT_EQ(p.screen_x(c.wx), c.x);
    EXPECT_EQ(p.screen_y(c.wy), c.y);
  }
}

}  // namespace
}  // namespace kervo
