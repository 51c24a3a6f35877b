#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "tests/pause_host.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using PushButton = Pc;

using PushButtonPause = PcWithPauses;

void clear_screen(int colour) {
  hidemouse();
  setfillstyle(SOLID_FILL, colour);
  bar(0, 0, 639, 479);
  showmouse();
}

// Ordered row by row, as where() lists them.
struct Pixel {
  int y, x;
  bool operator==(const Pixel&) const = default;
  auto operator<=>(const Pixel&) const = default;
};

// Where the screen has the value v inside the rectangle, row by row.
std::vector<Pixel> where(const Pixels& p, int v, int left, int top, int right, int bottom) {
  std::vector<Pixel> out;
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, kScreenWidth - 1); ++x) {
      if (p[static_cast<size_t>(y * kScreenWidth + x)] == v) out.push_back({y, x});
    }
  }
  return out;
}

std::vector<Pixel> moved(std::vector<Pixel> ps, int dx, int dy) {
  for (Pixel& p : ps) {
    p.x += dx;
    p.y += dy;
  }
  return ps;
}

// A button of 11 x 9 pixels without a caption, as createbutton draws it and as it looks while it
// is held in; one pixel of the black background around it.
constexpr const char* kSmallButton =
    "0000000000000\n"
    "0eeeeeeeeeee0\n"
    "0effffffffe00\n"
    "0efffffffee00\n"
    "0eff88888ee00\n"
    "0eff88888ee00\n"
    "0eff88888ee00\n"
    "0efeeeeeeee00\n"
    "0eeeeeeeeee00\n"
    "0e00000000000\n"
    "0000000000000\n";
constexpr const char* kSmallButtonPressed =
    "0000000000000\n"
    "0eeeeeeeeeee0\n"
    "0eddddddddf00\n"
    "0edddddddff00\n"
    "0edd88888ff00\n"
    "0edd88888ff00\n"
    "0edd88888ff00\n"
    "0edffffffff00\n"
    "0efffffffff00\n"
    "0e00000000000\n"
    "0000000000000\n";

TEST_F(PushButton, CreateDrawsOutlineBevelAndShadowAndKeepsTheButton) {
  pushbutton b;
  b.createbutton("", 10, 10, 20, 18);
  // The light edge is white, the dark edge and the outline grey; the corners the two edges
  // share are grey; a black shadow along the bottom and right.
  EXPECT_EQ(region(m, 9, 9, 21, 19), kSmallButton);
  EXPECT_EQ(b.xl, 10);
  EXPECT_EQ(b.yl, 10);
  EXPECT_EQ(b.xr, 20);
  EXPECT_EQ(b.yr, 18);
  EXPECT_STREQ(b.caption, "");
  EXPECT_EQ(b.enable, 1);
  expect_pointer_rule(m);
}

TEST_F(PushButton, CaptionIsCentred) {
  const struct {
    const char* caption;
    int16_t xl, yl, xr, yr;
    int xte, yte;  // worked by hand
    int width;
  } cases[] = {
      {"Save", 250, 295, 310, 325, 269, 302, 22},
      {"Cancel", 340, 295, 400, 325, 354, 302, 33},
      // Odd sums both ways.
      {"HHHHH", 101, 50, 160, 81, 117, 57, 27},
      // Even sum and odd width: the centre and the half width are halved apart.
      {"H", 100, 150, 140, 180, 118, 157, 5},
      // Left of the screen: the halving truncates towards zero.
      {"HHHHHHHHHH", -61, 100, 20, 140, -47, 112, 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    clear_screen(0);
    pushbutton b;
    b.createbutton(c.caption, c.xl, c.yl, c.xr, c.yr);
    const int left = std::max(c.xl + 3, 0), top = c.yl + 3, right = c.xr - 3, bottom = c.yr - 3;
    // The same caption drawn by hand on the same face, further up or down the screen.
    const int shift = c.yl < 240 ? 200 : -200;
    hidemouse();
    setfillstyle(SOLID_FILL, 56);
    bar(left, top + shift, right, bottom + shift);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(6, 6, 15, 10);
    setcolor(0);
    outtextxy(c.xte, c.yte + shift, c.caption);
    showmouse();
    EXPECT_EQ(region(m, left, top, right, bottom),
              region(m, left, top + shift, right, bottom + shift));
    const Pixels p = pixels(m);
    if (c.caption[0] == 'H') {
      EXPECT_FALSE(where(p, 0, left, top, right, bottom).empty()) << "no caption drawn";
    }
    for (Pixel q : where(p, 0, left, top, right, bottom)) {
      EXPECT_TRUE(q.x >= c.xte && q.x < c.xte + c.width && q.y >= c.yte && q.y < c.yte + 15)
          << "caption pixel at (" << q.x << ", " << q.y << ")";
    }
  }
}

TEST_F(PushButton, LongCaptionIsKeptAndDrawnAsItsFirst24Characters) {
  pushbutton b;
  b.createbutton("HHHHHHHHHHHHHHHHHHHHHHHHABCDEF", 100, 100, 300, 130);
  EXPECT_STREQ(b.caption, "HHHHHHHHHHHHHHHHHHHHHHHH");
  const Pixels cut = pixels(m);
  pushbutton c;
  c.createbutton("HHHHHHHHHHHHHHHHHHHHHHHH", 100, 100, 300, 130);
  EXPECT_EQ(compare(m, cut, "PushButton.LongCaption"), "same");
  expect_pointer_rule(m);
}

TEST_F(PushButton, CreateTakesItsOwnCaptionAgain) {
  pushbutton b;
  b.createbutton("HHH", 100, 100, 200, 130);
  const Pixels first = pixels(m);
  b.createbutton(b.caption, 100, 100, 200, 130);
  EXPECT_STREQ(b.caption, "HHH");
  EXPECT_EQ(compare(m, first, "PushButton.OwnCaption"), "same");
}

TEST_F(PushButton, GreyedCaptionIsMidGreyOverALighterCopy) {
  pushbutton b;
  b.createbutton("HH", 100, 100, 160, 130);
  const Pixels enabled = pixels(m);
  const auto black = where(enabled, 0, 103, 103, 157, 127);
  ASSERT_FALSE(black.empty());
  hidemouse();
  b.enabled(0);
  showmouse();
  const Pixels greyed = pixels(m);
  EXPECT_EQ(where(greyed, 13, 103, 103, 157, 127), black);
  std::vector<Pixel> light;
  for (Pixel q : moved(black, 1, 1)) {
    if (!std::binary_search(black.begin(), black.end(), q)) light.push_back(q);
  }
  std::sort(light.begin(), light.end());
  EXPECT_EQ(where(greyed, 11, 103, 103, 157, 127), light);
  EXPECT_TRUE(where(greyed, 0, 103, 103, 157, 127).empty());
  EXPECT_EQ(b.enable, 0);
}

TEST_F(PushButton, EveryValueButOneGreysAlike) {
  pushbutton b;
  b.createbutton("HH", 100, 100, 160, 130);
  hidemouse();
  b.enabled(0);
  showmouse();
  const Pixels greyed = pixels(m);
  for (char value : {char{2}, static_cast<char>(-1), 'y'}) {
    SCOPED_TRACE(static_cast<int>(value));
    b.createbutton("HH", 100, 100, 160, 130);
    hidemouse();
    b.enabled(value);
    expect_pointer_rule(m, -1);
    showmouse();
    EXPECT_EQ(compare(m, greyed, "PushButton.GreysAlike"), "same");
    EXPECT_EQ(b.enable, value);
  }
}

TEST_F(PushButton, EnablingGivesBackThePictureCreateDrew) {
  const std::vector<std::vector<char>> sequences = {{1}, {0, 1}, {2, 1}, {0, 2, 1}};
  pushbutton b;
  b.createbutton("HH", 100, 100, 160, 130);
  const Pixels created = pixels(m);
  for (const auto& values : sequences) {
    SCOPED_TRACE(testing::PrintToString(values));
    b.createbutton("HH", 100, 100, 160, 130);
    hidemouse();
    const unsigned pointer = m.mouse.generation();
    for (char v : values) b.enabled(v);
    EXPECT_EQ(m.mouse.generation(), pointer) << "the pointer was hidden or shown";
    expect_pointer_rule(m, -1);
    showmouse();
    EXPECT_EQ(compare(m, created, "PushButton.Enabling"), "same");
    EXPECT_EQ(b.enable, 1);
  }
}

TEST_F(PushButton, ClickedOnAGreyedButtonDoesNothing) {
  for (char value : {0, 2}) {
    SCOPED_TRACE(static_cast<int>(value));
    pushbutton b;
    b.createbutton("HH", 100, 100, 160, 130);
    hidemouse();
    b.enabled(value);
    showmouse();
    const Pixels before = pixels(m);
    const unsigned pointer = m.mouse.generation();
    const uint64_t now = host.now_us();
    b.clicked();
    EXPECT_EQ(compare(m, before, "PushButton.GreyedClick"), "same");
    EXPECT_EQ(m.mouse.generation(), pointer) << "the pointer was hidden or shown";
    EXPECT_EQ(host.now_us(), now) << "it waited";
    expect_pointer_rule(m);
  }
}

TEST_F(PushButton, ClickedPausesAndLeavesTheButtonAsItWas) {
  pushbutton b;
  b.createbutton("HH", 100, 100, 160, 130);
  const Pixels before = pixels(m);
  const uint64_t now = host.now_us();
  b.clicked();
  EXPECT_EQ(host.now_us() - now, 150'000u);
  EXPECT_EQ(compare(m, before, "PushButton.Clicked"), "same");
  expect_pointer_rule(m);
}

TEST_F(PushButtonPause, ClickedShowsTheButtonHeldInDuringThePause) {
  pushbutton b;
  b.createbutton("", 10, 10, 20, 18);
  b.clicked();
  ASSERT_EQ(host.pauses.size(), 1u);
  EXPECT_EQ(host.pauses[0].ms, 150u);
  EXPECT_EQ(host.pauses[0].hide_counter, -1) << "the pointer is hidden while held in";
  EXPECT_EQ(region(host.pauses[0].screen, 9, 9, 21, 19), kSmallButtonPressed);
  EXPECT_EQ(region(m, 9, 9, 21, 19), kSmallButton);
}

TEST_F(PushButtonPause, ClickedMovesTheCaptionDownAndRightByTwo) {
  pushbutton b;
  b.createbutton("HH", 100, 100, 160, 130);
  const auto caption = where(pixels(m), 0, 103, 103, 157, 127);
  ASSERT_FALSE(caption.empty());
  b.clicked();
  ASSERT_EQ(host.pauses.size(), 1u);
  EXPECT_EQ(where(host.pauses[0].screen, 0, 103, 103, 157, 127), moved(caption, 2, 2));
  EXPECT_EQ(where(pixels(m), 0, 103, 103, 157, 127), caption);
}

TEST_F(PushButton, LeavesTheWidgetTextStyleAndItsColours) {
  pushbutton b;
  b.createbutton("HH", 100, 100, 160, 130);
  expect_widget_style_left(
      m, {
             {"createbutton", [&] { b.createbutton("HH", 100, 100, 160, 130); }, 0, 8},
             {"clicked", [&] { b.clicked(); }, 0, 3},
             {"enabled(1)",
              [&] {
                hidemouse();
                b.enabled(1);
                showmouse();
              },
              0, 3},
             {"enabled(0)",
              [&] {
                hidemouse();
                b.enabled(0);
                showmouse();
              },
              13, 3},
         });
}

}  // namespace
}  // namespace kervo::test
