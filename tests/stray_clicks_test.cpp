#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "tests/editor_script.h"
#include "tests/grid_model.h"
#include "tests/support.h"

// Clicks that come while the editor is not waiting for one (typing the name, the press
// animation of a button), and both buttons at once: none of them paints, saves or ends anything.
namespace kervo::test {
namespace {

using When = ScriptedHost::When;

struct Case {
  const char* name;
  // Adds the steps; the cell (0, 0) has been painted black before them.
  std::function<void(ScriptedHost&)> script;
  const char* saved;  // the file that must hold the grid afterwards, or none
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class StrayClicks : public Sandbox, public ::testing::WithParamInterface<Case> {};

TEST_P(StrayClicks, ChangeNothing) {
  const Case& c = GetParam();
  paint(host, 0, 0);
  c.script(host);
  const RunOutcome out = run_scripted(kervo_main);
  EXPECT_FALSE(out.exited) << "the editor still runs";
  expect_pointer_rule(m);
  Grid painted = empty_grid();
  painted[0][0] = 0;
  for (int r = 0; r < 16; ++r) {
    for (int col = 0; col < 16; ++col) {
      ASSERT_EQ(m.screen.get(cx(col), cy(r)),
                painted[static_cast<size_t>(r)][static_cast<size_t>(col)])
          << "cell " << r << ", " << col;
    }
  }
  if (c.saved != nullptr) {
    EXPECT_EQ(read_file(c.saved), exported(painted));
    std::vector<std::string> expected{c.saved, "temp1.$$$"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files(), expected);
  } else {
    EXPECT_EQ(files(), std::vector<std::string>{"temp1.$$$"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, StrayClicks,
    ::testing::Values(Case{"OnSaveWhileTheNameIsTyped",
                           [](ScriptedHost& h) {
                             file_item(h, 1);
                             h.type("ab").click(280, 310, 1, When::Anytime).type("c").key(kEnter);
                             h.check([](Machine&) {
                               EXPECT_TRUE(std::filesystem::exists("tempsav.$$$"))
                                   << "the dialog is open";
                               EXPECT_FALSE(std::filesystem::exists("abc.msh"));
                             });
                             h.click(280, 310);
                           },
                           "abc.msh"},
                      Case{"OnSaveAgainDuringItsPressAnimation",
                           [](ScriptedHost& h) {
                             save_as(h, "twice");
                             h.click(280, 310, 1, When::Anytime);
                           },
                           "twice.msh"},
                      Case{"WithTheRightButtonDuringThePressAnimation",
                           [](ScriptedHost& h) {
                             save_as(h, "right");
                             h.click(300, 300, 2, When::Anytime);
                           },
                           "right.msh"},
                      Case{"WithBothButtonsAtOnceInTheGrid",
                           [](ScriptedHost& h) {
                             h.move(cx(3), cy(3)).check([](Machine& mm) {
                               mm.mouse.host_buttons(2, cx(3), cy(3));
                               mm.mouse.host_buttons(3, cx(3), cy(3));
                             });
                             h.release();
                           },
                           nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kervo::test
