// The window closed (or a signal) at any moment of the whole editor: the run ends with status 0,
// the screen goes back to text mode, and no save file, no half-written export and no temporary
// file of the export is left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/editor.h"
#include "tests/editor_script.h"
#include "tests/grid_model.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

namespace fs = std::filesystem;

// The file a save of a grid with only cell (0, 0) black gives.
std::string saved() {
  Grid g = empty_grid();
  g[0][0] = 0;
  return exported(g);
}

struct Moment {
  const char* name;
  std::function<void(ScriptedHost&, const fs::path& dir)> reach;
  bool saved;  // whether "shape.msh" was written before the end
};
void PrintTo(const Moment& mo, std::ostream* os) {
  *os << mo.name;
}

class WindowClosed : public Sandbox, public ::testing::WithParamInterface<Moment> {};

TEST_P(WindowClosed, TheWindowClosedLeavesNothingBehind) {
  const Moment& mo = GetParam();
  host.click(cx(0), cy(0));
  mo.reach(host, dir);
  host.close_window();

  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(host.steps_left(), 0u) << "the end came where the script said";
  EXPECT_FALSE(m.screen_open);
  EXPECT_EQ(host.screens_closed, 1);
  EXPECT_EQ(m.files.open_count(), 0u);
  EXPECT_EQ(m.heap.blocks(), 0u);
  // A directory removed while running has nothing in it that could have been left.
  const std::vector<std::string> left = fs::exists(dir) ? files() : std::vector<std::string>{};
  if (mo.saved) {
    EXPECT_EQ(left, std::vector<std::string>{"shape.msh"});
    EXPECT_EQ(read_file("shape.msh"), saved());
  } else {
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WindowClosed,
    ::testing::Values(
        Moment{"InTheMainLoop", [](ScriptedHost&, const fs::path&) {}, false},
        Moment{"InTheFileMenu", [](ScriptedHost& h, const fs::path&) { h.key(kAltF); }, false},
        Moment{"InTheEffectsMenuAfterMoving",
               [](ScriptedHost& h, const fs::path&) { h.click(60, 33).key(kDown); }, false},
        Moment{"InAMenuHeldInMemory",
               [](ScriptedHost& h, const fs::path&) {
                 h.check([](Machine& mm) { mm.files.faults.fail_create = true; });
                 h.key(kAltE);
                 h.check([](Machine& mm) { mm.files.faults.fail_create = false; });
               },
               false},
        Moment{"WhileTypingTheName",
               [](ScriptedHost& h, const fs::path&) {
                 file_item(h, 1);
                 h.type("half");
               },
               false},
        Moment{"InTheDialogAfterTheName",
               [](ScriptedHost& h, const fs::path&) {
                 file_item(h, 1);
                 h.type("shape").key(kTab);
               },
               false},
        Moment{"ButtonHeldInTheGrid",
               [](ScriptedHost& h, const fs::path&) { h.move(cx(3), cy(3)).press(1); }, false},
        Moment{"ButtonHeldOnTheFileTitle",
               [](ScriptedHost& h, const fs::path&) { h.move(20, 33).press(1); }, false},
        Moment{"ButtonHeldInTheMenu",
               [](ScriptedHost& h, const fs::path&) {
                 h.key(kAltF).move(40, 48).press(1).move(40, 63);
               },
               false},
        Moment{"ButtonHeldOnSave",
               [](ScriptedHost& h, const fs::path&) {
                 file_item(h, 1);
                 h.type("shape").key(kEnter).move(280, 310).press(1);
               },
               false},
        Moment{"InTheFailureMessage",
               [](ScriptedHost& h, const fs::path&) { save_as(h, "missing/x"); }, false},
        Moment{"AfterTheExport", [](ScriptedHost& h, const fs::path&) { save_as(h, "shape"); },
               true},
        Moment{"AfterTheExportInAMenu",
               [](ScriptedHost& h, const fs::path&) {
                 save_as(h, "shape");
                 h.key(kAltF).key(kDown);
               },
               true},
        Moment{"WithKeysStillWaiting",
               [](ScriptedHost& h, const fs::path&) {
                 h.key(kAltF);
                 h.check([](Machine& mm) {
                   for (int i = 0; i < 100; ++i) mm.keyboard.host_type(kDown);
                 });
               },
               false},
        Moment{"AfterABurstOfClicks",
               [](ScriptedHost& h, const fs::path&) {
                 h.check([](Machine& mm) {
                   for (int i = 0; i < 10; ++i) {
                     mm.mouse.host_buttons(1, cx(i), cy(i));
                     mm.mouse.host_buttons(0, cx(i), cy(i));
                   }
                 });
               },
               false},
        Moment{"InTheDialogWithTheDirectoryGone",
               [](ScriptedHost& h, const fs::path& dir) {
                 file_item(h, 1);
                 h.check([dir](Machine&) { fs::remove_all(dir); });
               },
               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kervo::test
