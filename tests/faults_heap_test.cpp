// The program's heap giving less, or nothing, at any moment: while a window saves the pixels
// under it, or later, when it draws them back. The screen must come back either way.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/editor.h"
#include "gui/gui.h"
#include "platform/graphics.h"
#include "tests/editor_script.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

namespace fs = std::filesystem;

class FaultsHeap : public Pc {
 protected:
  FaultsHeap() {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) m.screen.set(x, y, (x * 3 + y + x / 5) & 15);
    }
  }
};

TEST_F(FaultsHeap, ARefusalWhenTheScreenIsDrawnBackStillGivesItBack) {
  struct Case {
    const char* what;
    long grants;   // allocations the heap still gives when the window closes
    size_t limit;  // and the most it holds
  };
  const Case cases[] = {
      {"no more blocks", 0, static_cast<size_t>(-1)},
      {"one more block", 1, static_cast<size_t>(-1)},
      {"a hundred bytes", -1, 100},
      {"nothing", -1, 0},
  };
  struct Area {
    int x1, y1, x2, y2;
  };
  for (const Case& c : cases) {
    for (Area a : {Area{150, 140, 500, 340}, Area{0, 0, 639, 479}}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << a.x2 - a.x1 + 1 << " wide");
      const Pixels before = pixels(m);
      windows w;
      w.createwindow(1, "Save File", "win.$$$", a.x1, a.y1, a.x2, a.y2, 56, 0, nullptr);
      ASSERT_TRUE(fs::exists("win.$$$"));
      m.heap.grants_left = c.grants;
      m.heap.limit = c.limit;
      w.clswindow();
      m.heap.grants_left = -1;
      m.heap.limit = static_cast<size_t>(-1);
      EXPECT_EQ(compare(m, before, "heap-refused-at-close"), "same");
      EXPECT_EQ(m.heap.blocks(), 0u);
      EXPECT_FALSE(fs::exists("win.$$$"));
      expect_pointer_rule(m);
    }
  }
}

// The whole editor with a heap that gives out after a number of blocks, for every number up to
// more than a session of menus, dialogs and saves takes.
TEST_F(FaultsHeap, TheWholeEditorWithAHeapThatRunsOut) {
  for (long grants = 0; grants <= 40; ++grants) {
    SCOPED_TRACE(grants);
    ScriptedHost h;
    Machine pc(h);
    pc.heap.grants_left = grants;
    auto shot = std::make_shared<Pixels>();
    auto back = [&](const char* name) {
      h.check([shot, name](Machine& mm) { EXPECT_EQ(compare(mm, *shot, name), "same"); });
    };
    h.click(207, 157);
    h.check([shot](Machine& mm) { *shot = pixels(mm); });
    h.key(kAltF).key(kEsc);
    back("heap-file-menu");
    h.click(60, 33).key(kEsc);
    back("heap-effects-menu");
    h.click(20, 33).click(40, 63).type("x").key(kTab).click(370, 310);
    back("heap-dialog");
    h.click(20, 33).click(40, 63).type("shape").key(kEnter).click(280, 310);
    back("heap-save");
    h.key(kAltX);
    const RunOutcome out = run_scripted(kervo_main);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(h.steps_left(), 0u);
    EXPECT_EQ(pc.heap.blocks(), 0u);
    EXPECT_EQ(read_file("shape.msh").substr(24, 6), "0x7fff") << "cell (0, 0) black";
    EXPECT_EQ(files(), std::vector<std::string>{"shape.msh"});
    fs::remove("shape.msh");
  }
}

}  // namespace
}  // namespace kervo::test
