// Menus and windows reaching past the screen's edges: closing gives back every pixel that is on
// the screen, from the save file or, when the folder takes no files, from memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/graphics.h"
#include "tests/keys.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

struct OffScreenCase {
  const char* name;
  int16_t x1, y1, x2, y2;  // a window's corners; a menu's top-left corner alone
  bool is_menu;
  int items;  // a menu's
};

void PrintTo(const OffScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class PartlyOffTheScreen : public Pc,
                           public ::testing::WithParamInterface<std::tuple<OffScreenCase, bool>> {};

TEST_P(PartlyOffTheScreen, ClosingGivesBackWhatIsOnTheScreen) {
  // Named, not bound, so that the program below can capture them.
  const OffScreenCase& c = std::get<0>(GetParam());
  const bool in_memory = std::get<1>(GetParam());
  hidemouse();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) m.screen.set(x, y, (x * 7 + y * 3 + x / 5) & 15);
  }
  showmouse();
  m.files.faults.fail_create = in_memory;
  const Pixels before = pixels(m);
  const char* const fil = c.is_menu ? "mfile.$$$" : "win.$$$";
  auto drawn = std::make_shared<bool>(false);
  host.check(
      [drawn, before](Machine& mm) { *drawn = compare(mm, before, "offscreen-open") != "same"; });
  host.key(kEsc);
  const RunOutcome out = run([&] {
    if (c.is_menu) {
      menu mn;
      const char* const texts[] = {"Blacken      ", "Whiten       ", "Transparency ",
                                   "Reversal     "};
      for (int i = 0; i < c.items; ++i) mn.item(texts[i]);
      mn.show(c.x1, c.y1, fil);
    } else {
      windows w;
      w.createwindow(1, "Far", fil, c.x1, c.y1, c.x2, c.y2, 62, 1, "File  Effects");
      input();
      w.clswindow();
    }
  });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_TRUE(*drawn) << "the area was drawn over while open";
  EXPECT_EQ(compare(m, before, std::string("offscreen-") + c.name), "same");
  EXPECT_EQ(m.bells > 0, in_memory) << "only the refused file rings";
  EXPECT_EQ(m.heap.in_use(), 0u);
  EXPECT_EQ(m.files.open_count(), 0u);
  EXPECT_TRUE(files().empty()) << files().front();
  expect_pointer_rule(m);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PartlyOffTheScreen,
    ::testing::Combine(
        ::testing::Values(OffScreenCase{"TwoItemMenuAt590x300", 590, 300, 0, 0, true, 2},
                          OffScreenCase{"MenuPastTheBottomRight", 600, 440, 0, 0, true, 4},
                          OffScreenCase{"MenuPastTheBottom", 100, 450, 0, 0, true, 4},
                          OffScreenCase{"WindowPastTheRight", 500, 100, 760, 300, false, 0},
                          OffScreenCase{"WindowPastTheBottomRight", 550, 400, 800, 600, false, 0},
                          OffScreenCase{"WindowPastTheTopLeft", -100, -50, 200, 150, false, 0},
                          OffScreenCase{"ScreenSizedWindowInBands", 300, 100, 939, 579, false, 0}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "InMemory" : "InItsFile");
    });

}  // namespace
}  // namespace kervo::test
