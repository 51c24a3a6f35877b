#include <gtest/gtest.h>

#include <filesystem>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/keys.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

// The File menu at (8, 39): rows 15 pixels apart from y 43, the panel 101 x 68.
class Menu : public Pc {
 protected:
  Menu() {
    hidemouse();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) m.screen.set(x, y, (x + 2 * y) % 7 + 1);
    }
    showmouse();
    file.item("New          F1");
    file.item("Save         F2");
    file.item("-");
    file.item("Exit       Alt+X");
  }

  // Shows the menu on the script given so far; the screen must come back as it was.
  int16_t show() { return show(file); }
  int16_t show(menu& target) {
    Pixels before = pixels(m);
    int16_t result = -99;
    RunOutcome out = run([&] { result = target.show(8, 39, "mfile.$$$"); });
    EXPECT_TRUE(out.exited) << "show still waits for input";
    EXPECT_EQ(host.steps_left(), 0u);
    EXPECT_EQ(compare(m, before, "menu-close"), "same");
    EXPECT_FALSE(std::filesystem::exists("mfile.$$$"));
    expect_pointer_rule(m);
    return result;
  }

  menu file;
};

constexpr int kTop0 = 43, kPitch = 15, kRight = 8 + 101;

TEST_F(Menu, WidthComesFromTheItemWithTheMostCharacters) {
  int width = -1;
  host.check([&](Machine& mm) {
    // The panel's right edge: the black outer shadow one column left of xp + width.
    for (int x = 8; x < 200; ++x) {
      if (mm.screen.get(x, 60) == 0 && mm.screen.get(x + 1, 60) != 0) width = x + 1 - 8;
    }
  });
  host.key(kEsc);
  show();
  EXPECT_EQ(width, 89 + 12) << "textwidth(\"Exit       Alt+X\") + 12";
}

TEST_F(Menu, KeysMoveTheHighlightOverTheSeparatorWithoutWrapping) {
  struct Case {
    std::vector<KeyStroke> keys;
    int16_t result;
  };
  const Case cases[] = {
      {{kEnter}, 0},
      {{kDown, kEnter}, 1},
      {{kDown, kDown, kEnter}, 3},
      {{kDown, kDown, kUp, kEnter}, 1},
      {{kUp, kEnter}, 0},
      {{kDown, kDown, kDown, kDown, kEnter}, 3},
      {{kDown, {'a', 0x1E}, {9, 0x0F}, {0, 0x3B}, kEnter}, 1},
      {{kDown, kEsc}, -1},
      {{kEsc}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, expecting " << c.result);
    for (KeyStroke k : c.keys) host.key(k);
    EXPECT_EQ(show(), c.result);
  }
}

TEST_F(Menu, TheHighlightBarFollowsTheSelection) {
  auto lit = [](Machine& mm, int row) { return mm.screen.get(13, kTop0 + row * kPitch + 1) == 1; };
  host.check([&](Machine& mm) { EXPECT_TRUE(lit(mm, 0)); });
  host.key(kDown).key(kDown);
  host.check([&](Machine& mm) {
    EXPECT_FALSE(lit(mm, 0));
    EXPECT_FALSE(lit(mm, 1));
    EXPECT_TRUE(lit(mm, 3)) << "Down from Save lands on Exit";
  });
  host.key(kDown);
  host.check([&](Machine& mm) { EXPECT_TRUE(lit(mm, 3)) << "Down on the last item stays"; });
  host.key(kEsc);
  show();
}

TEST_F(Menu, TheSeparatorIsABlackLineOverAVeryLightOne) {
  std::string rows;
  host.check([&](Machine& mm) {
    rows = region(mm, 20, kTop0 + 2 * kPitch + 5, 22, kTop0 + 2 * kPitch + 7);
  });
  host.key(kEsc);
  show();
  EXPECT_EQ(rows, "888\n000\nbbb\n");
}

TEST_F(Menu, ClicksAreTakenWhereTheyAreReleased) {
  struct Case {
    int x, y;
    int16_t result;
    const char* what;
  };
  const Case cases[] = {
      {50, kTop0, 0, "top row of New"},
      {50, kTop0 - 1, 0, "the row above New's bar"},
      {50, kTop0 + 14, 0, "the row New and Save share goes to New"},
      {50, kTop0 + 15, 1, "Save"},
      {50, kTop0 + 3 * kPitch + 5, 3, "Exit, with the highlight elsewhere"},
      {50, kTop0 + 2 * kPitch + 6, -1, "the separator"},
      {11, kTop0 + 5, -1, "the left border"},
      {12, kTop0 + 5, 0, "just inside the left"},
      {kRight - 3, kTop0 + 5, -1, "the right border"},
      {kRight - 4, kTop0 + 5, 0, "just inside the right"},
      {300, 300, -1, "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.click(c.x, c.y);
    EXPECT_EQ(show(), c.result);
  }
}

TEST_F(Menu, TheRightButtonAndCtrlAChangeNothingOrChooseTheHighlight) {
  host.click(50, kTop0 + 15, 2).key(kDown).key(kCtrlA);  // Ctrl+A: a "click" at (-1, -1)
  EXPECT_EQ(show(), 1);
}

TEST_F(Menu, DisabledItemsAreHighlightedButNeverChosen) {
  file.enabled(0, 0);
  host.key(kEnter);
  EXPECT_EQ(show(), -1);
  host.click(50, kTop0 + 3);
  EXPECT_EQ(show(), -1);
  file.enabled(0, 1);
  file.enabled(0, 2);  // ignored
  file.enabled(7, 0);  // ignored
  host.key(kEnter);
  EXPECT_EQ(show(), 0);
}

TEST_F(Menu, EveryShowStartsOnTheFirstItem) {
  host.key(kDown).key(kDown).key(kEnter);
  EXPECT_EQ(show(), 3);
  host.key(kEnter);
  EXPECT_EQ(show(), 0);
}

TEST_F(Menu, AnEleventhItemIsIgnored) {
  menu big;
  for (int i = 0; i < 11; ++i) big.item(i == 10 ? "Eleventh" : "Item");
  EXPECT_EQ(big.no_items, 10);
  EXPECT_STREQ(big.items[9], "Item");
}

TEST_F(Menu, BrokenListsNeverLeaveTheItems) {
  menu none;
  EXPECT_EQ(show(none), -1);
  menu edges;
  edges.item("-");
  edges.item("Only");
  edges.item("-");
  host.key(kUp).key(kUp).key(kEnter);
  EXPECT_EQ(show(edges), -1) << "the separator first is where the highlight starts";
  host.key(kDown).key(kDown).key(kDown).key(kEnter);
  EXPECT_EQ(show(edges), 1);
  host.key(kDown).key(kUp).key(kUp).key(kEnter);
  EXPECT_EQ(show(edges), 1);
}

TEST_F(Menu, LeavesTheTitleTextStyleBehind) {
  host.key(kEsc);
  show();
  EXPECT_EQ(m.graphics.text_scale().multy, 14);
  EXPECT_EQ(m.graphics.text_scale().multx, 6);
}

TEST_F(Menu, WithAnUnwritableDirectoryTheScreenStillComesBack) {
  m.files.faults.fail_create = true;
  host.key(kDown).key(kEnter);
  EXPECT_EQ(show(), 1);
  EXPECT_EQ(m.bells, 1) << "the file that could not be made rings once; nothing is written";
  EXPECT_NE(m.files.error(), DOSERR_HANDLE) << "no service was given a handle that is none";
}

}  // namespace
}  // namespace kervo::test
