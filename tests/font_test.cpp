#include "platform/font.h"

#include <gtest/gtest.h>

#include <string>

#include "input/input.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "tests/font_sizes.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using Font = Pc;

void clear() {
  setfillstyle(SOLID_FILL, 0);
  bar(0, 0, 639, 479);
}

TEST_F(Font, MetricsAtEverySize) {
  for (const Size& s : kSizes) {
    style(s);
    EXPECT_EQ(textheight("x"), s.height);
    EXPECT_EQ(textheight(""), s.height) << "the height is the same for every string";
  }
  style(kSizes[0]);
  EXPECT_EQ(textwidth("H"), 5);
  EXPECT_EQ(textwidth("HHHHHHH"), 39);
  EXPECT_EQ(textwidth("Exit       Alt+X"), 89);
  EXPECT_EQ(textwidth(""), 0);
  style(kSizes[3]);
  EXPECT_EQ(textwidth("File  "), 39);
}

TEST_F(Font, EveryStrokeStaysInItsCharactersCell) {
  hidemouse();
  for (const Size& s : kSizes) {
    style(s);
    for (int c = 33; c < 127; ++c) {
      const char text[] = {static_cast<char>(c), '\0'};
      clear();
      setcolor(15);
      outtextxy(100, 100, text);
      const int w = textwidth("HH") - textwidth("H");  // the narrowest cell at this size
      int pixels_set = 0;
      for (int y = 90; y < 130; ++y) {
        for (int x = 90; x < 130; ++x) {
          if (getpixel(x, y) == 0) continue;
          ++pixels_set;
          EXPECT_TRUE(x >= 100 && x < 100 + w && y >= 100 && y < 100 + s.height)
              << "'" << text << "' at " << s.multx << "/" << s.divx << " " << s.multy << "/"
              << s.divy << " sets (" << x - 100 << ", " << y - 100 << ")";
        }
      }
      EXPECT_GT(pixels_set, 0) << "'" << text << "' draws nothing";
    }
  }
}

TEST_F(Font, AStringIsItsCharactersDrawnAtTheirPenPositions) {
  hidemouse();
  const std::string all = printable();
  for (const Size& s : kSizes) {
    style(s);
    clear();
    setcolor(15);
    outtextxy(3, 50, all.c_str());
    const Pixels whole = pixels(m);
    clear();
    for (size_t i = 0; i < all.size(); ++i) {
      const char one[] = {all[i], '\0'};
      outtextxy(3 + textwidth(all.substr(0, i).c_str()), 50, one);
    }
    EXPECT_EQ(compare(m, whole, "font-pen-positions"), "same") << s.multx << "/" << s.multy;
  }
}

TEST_F(Font, TheMenuBarTitlesLandOnTheBarsText) {
  hidemouse();
  style(kSizes[3]);
  setcolor(15);
  outtextxy(8, 27, "File  Effects");
  const Pixels bar_text = pixels(m);
  clear();
  outtextxy(8, 27, "File");
  outtextxy(47, 27, "Effects");
  EXPECT_EQ(compare(m, bar_text, "font-titles"), "same");
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (getpixel(x, y) == 0) continue;
      EXPECT_TRUE(y >= 27 && y <= 39 && ((x >= 8 && x <= 34) || (x >= 47 && x <= 95)))
          << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace kervo::test
