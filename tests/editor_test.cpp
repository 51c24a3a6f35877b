#include "editor/editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/editor_script.h"
#include "tests/keys.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

// The editor from its start, on the script given so far.
class Editor : public Sandbox {
 protected:
  RunOutcome start() { return run_scripted(kervo_main); }

  // What cell (r, c) shows.
  int cell(int r, int c) const { return m.screen.get(cx(c), cy(r)); }

  void file_item(int i) { test::file_item(host, i); }
  void effect(int i) { test::effect(host, i); }
  void paint(int r, int c) { test::paint(host, r, c); }
  void save_as(const std::string& name) { test::save_as(host, name); }

  // After a scenario that ends in the main loop: nothing drawn over a visible pointer, every
  // hide matched by a show, and only the main window's file on disk.
  void expect_idle_in_main_loop(const RunOutcome& out) {
    EXPECT_FALSE(out.exited);
    expect_pointer_rule(m);
    EXPECT_TRUE(std::filesystem::exists("temp1.$$$"));
  }
};

TEST_F(Editor, StartsWithAnEmptyGreyGridAndThePointerShown) {
  expect_idle_in_main_loop(start());
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) ASSERT_EQ(cell(r, c), 14) << r << "," << c;
  }
  for (int i = 0; i <= 16; ++i) {
    EXPECT_EQ(m.screen.get(200 + 15 * i, 151), 13);
    EXPECT_EQ(m.screen.get(201, 150 + 15 * i), 13);
  }
  EXPECT_EQ(m.screen.get(630, 10), 1) << "the title bar";
  EXPECT_EQ(m.screen.get(100, 100), 14) << "the main window's client area";
  EXPECT_EQ(m.mouse.hide_counter(), 0);
}

TEST_F(Editor, AClickReleasedInACellPaintsItBlack) {
  paint(3, 5);
  expect_idle_in_main_loop(start());
  EXPECT_EQ(cell(3, 5), 0);
  EXPECT_EQ(m.screen.get(201 + 15 * 5, 151 + 15 * 3), 0) << "the whole interior";
  EXPECT_EQ(m.screen.get(214 + 15 * 5, 164 + 15 * 3), 0);
  EXPECT_EQ(m.screen.get(215 + 15 * 5, 164 + 15 * 3), 13) << "the line stays";
  EXPECT_EQ(cell(3, 6), 14);
}

TEST_F(Editor, ClicksOnLinesFramesAndOutsidePaintNothing) {
  start();
  const Pixels before = pixels(m);
  for (auto [x, y] : {std::pair{200, 200},
                      {440, 200},
                      {300, 150},
                      {300, 390},
                      {215, 200},
                      {300, 165},
                      {199, 200},
                      {441, 200},
                      {500, 420}}) {
    host.click(x, y);
  }
  host.key(kCtrlA);             // Ctrl+A: a left "click" at (-1, -1)
  host.click(cx(2), cy(2), 3);  // both buttons
  host.click(cx(2), cy(2), 4);  // the middle button
  host.key(scan::kF1, Modifier::None).key(scan::kF2, Modifier::None).key(scan::kA, Modifier::None);
  host.key(scan::kF12, Modifier::None).key(scan::kUp, Modifier::Ctrl);  // never reach the BIOS
  expect_idle_in_main_loop(run_scripted(kervo_main));
  EXPECT_EQ(compare(m, before, "nothing-painted"), "same");
}

TEST_F(Editor, TheCellWhereTheButtonIsReleasedIsPainted) {
  host.move(cx(1), cy(1)).press(1).move(cx(9), cy(12)).release();
  expect_idle_in_main_loop(start());
  EXPECT_EQ(cell(1, 1), 14);
  EXPECT_EQ(cell(12, 9), 0);
}

TEST_F(Editor, TheWaysOut) {
  struct Case {
    const char* what;
    std::function<void(ScriptedHost&)> script;
    int status;
  };
  const Case cases[] = {
      {"right button", [](ScriptedHost& h) { h.click(300, 300, 2); }, 0},
      {"Ctrl+B", [](ScriptedHost& h) { h.key(2, 0x30); }, 0},
      {"Alt+X", [](ScriptedHost& h) { h.key(kAltX); }, 1},
      {"File, Exit", [](ScriptedHost& h) { h.click(20, 33).click(40, 48 + 45); }, 255},
      {"Alt+F, Down, Down, Enter",
       [](ScriptedHost& h) { h.key(kAltF).key(kDown).key(kDown).key(kEnter); }, 255},
      {"window closed in a menu", [](ScriptedHost& h) { h.key(kAltF).close_window(); }, 0},
      {"window closed in the dialog",
       [](ScriptedHost& h) { h.key(kAltF).key(kDown).key(kEnter).type("ab").close_window(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHost h;
    Machine pc(h);
    h.click(cx(0), cy(0));
    c.script(h);
    RunOutcome out = run_scripted(kervo_main);
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.status, c.status);
    EXPECT_FALSE(pc.screen_open);
    EXPECT_TRUE(files().empty()) << files().front();
  }
}

TEST_F(Editor, SavesThePaintedShapeUnderTheTypedName) {
  paint(0, 0);  // black
  effect(1);    // Whiten
  paint(0, 1);
  paint(15, 15);
  effect(3);  // Reversal
  paint(1, 0);
  paint(7, 8);
  effect(2);  // Transparency over a black cell
  paint(0, 0);
  effect(0);  // Blacken
  paint(15, 0);
  save_as("arrow");
  expect_idle_in_main_loop(start());
  // Worked by hand: row 0 has column 1 white (screen bit 14 clear, cursor bit 14 set); row 1
  // column 0 reversed (both bits 15 set, the screen's already set); row 7 column 8 reversed
  // (cursor bit 7); row 15 column 0 black, column 15 white.
  EXPECT_EQ(read_file("arrow.msh"),
            "unsigned int pontr[]={\r\n"
            "0xbfff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0x7ffe, \r\n"
            "\r\n"
            "0x4000, 0x8000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0080, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0001};\r\n");
  EXPECT_EQ(cell(0, 0), 14);
  EXPECT_EQ(cell(0, 1), 15);
  EXPECT_EQ(cell(1, 0), 5);
  EXPECT_EQ(cell(15, 0), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"arrow.msh", "temp1.$$$"}));
}

TEST_F(Editor, CancelWritesNothingAndGivesTheScreenBack) {
  paint(4, 4);
  screen_back(host, "cancel", [&] {
    file_item(1);
    host.type("never").key(kTab).key(kEnter).key(kEsc).click(280, 290).click(370, 310);
  });
  expect_idle_in_main_loop(start());
  EXPECT_EQ(files(), std::vector<std::string>{"temp1.$$$"});
}

TEST_F(Editor, TheNameIsUsedAsTypedWithMshAppended) {
  struct Case {
    std::string typed, file;
  };
  const Case cases[] = {
      {"", ".msh"},
      {"a.txt", "a.txt.msh"},
      {"with space", "with space.msh"},
      {std::string(32, 'n'), std::string(32, 'n') + ".msh"},
      {std::string(40, 'l'), std::string(32, 'l') + ".msh"},
  };
  for (const Case& c : cases) save_as(c.typed);
  expect_idle_in_main_loop(start());
  for (const Case& c : cases) {
    EXPECT_EQ(read_file(c.file).size(), 298u) << c.file;
  }
  EXPECT_EQ(files().size(), 6u) << "the five files and the main window's";
}

TEST_F(Editor, SaveWaitsForAClickStrictlyInsideAButton) {
  file_item(1);
  host.type("x").key(kEnter);
  host.click(250, 310).click(310, 310).click(280, 295).click(280, 325);  // frame lines
  host.move(280, 310).press(1).move(500, 400).release();                 // released outside
  host.key(kEnter).key(kEsc).click(300, 300, 2);
  expect_idle_in_main_loop(start());
  EXPECT_FALSE(std::filesystem::exists("x.msh"));
  EXPECT_TRUE(std::filesystem::exists("tempsav.$$$")) << "the dialog is still open";
}

TEST_F(Editor, NewClearsTheGridAndKeepsThePaintColour) {
  paint(2, 2);
  effect(1);  // Whiten
  paint(3, 3);
  file_item(0);  // New
  paint(5, 5);
  expect_idle_in_main_loop(start());
  EXPECT_EQ(cell(2, 2), 14);
  EXPECT_EQ(cell(3, 3), 14);
  EXPECT_EQ(cell(5, 5), 15) << "Whiten, New, paint paints white";
}

TEST_F(Editor, MenusLeftWithoutAChoiceGiveTheScreenBack) {
  paint(6, 6);
  screen_back(host, "file-esc", [&] { host.key(kAltF).key(kEsc); });
  screen_back(host, "effects-esc", [&] { host.key(kAltE).key(kDown).key(kEsc); });
  screen_back(host, "file-outside", [&] { host.click(20, 33).click(600, 400); });
  screen_back(host, "effects-border", [&] { host.click(60, 33).click(50, 50); });
  screen_back(host, "file-separator", [&] { host.click(20, 33).click(40, 48 + 30); });
  expect_idle_in_main_loop(start());
  EXPECT_EQ(cell(6, 6), 0);
}

TEST_F(Editor, TheTitleIsHighlightedOnlyWhileItsMenuIsOpen) {
  host.key(kAltF);
  host.check([](Machine& mm) {
    EXPECT_EQ(mm.screen.get(6, 26), 1);
    EXPECT_EQ(mm.screen.get(34, 38), 1);
    EXPECT_EQ(mm.screen.get(38, 30), 8) << "Effects stays normal";
  });
  host.key(kEsc);
  host.check([](Machine& mm) { EXPECT_EQ(mm.screen.get(6, 26), 8); });
  host.click(60, 33);
  host.check([](Machine& mm) {
    EXPECT_EQ(mm.screen.get(38, 26), 1);
    EXPECT_EQ(mm.screen.get(95, 38), 1);
  });
  host.key(kEsc);
  expect_idle_in_main_loop(start());
}

TEST_F(Editor, ClicksOnTheBarAreTakenWhereTheyAreReleased) {
  host.move(20, 33).press(1).move(cx(7), cy(7)).release();  // from File into the grid
  for (int x : {35, 36, 37, 6}) host.click(x, 33);          // on no title
  host.click(20, 25).click(20, 41);
  expect_idle_in_main_loop(start());
  EXPECT_EQ(cell(7, 7), 0);
  EXPECT_EQ(files(), std::vector<std::string>{"temp1.$$$"}) << "no menu was opened";
}

TEST_F(Editor, AKeyOrAClickOnATitleOpenTheSameMenu) {
  host.move(60, 33).press(1).release().key(kDown).key(kEnter);  // Effects by the mouse: Whiten
  paint(0, 0);
  host.key(kAltE).key(kDown).key(kDown).key(kDown).key(kEnter);  // by the key: Reversal
  paint(0, 1);
  expect_idle_in_main_loop(start());
  EXPECT_EQ(cell(0, 0), 15);
  EXPECT_EQ(cell(0, 1), 5);
}

TEST_F(Editor, AFailedSaveSaysSoAndGivesTheGridBack) {
  paint(1, 1);
  std::filesystem::create_directory("full.msh");  // the file cannot take that name
  screen_back(host, "cannot-write", [&] {
    save_as("full");
    host.check([](Machine& mm) {
      EXPECT_EQ(mm.bells, 1);
      EXPECT_EQ(mm.screen.get(160, 190), 1) << "the message window's title bar";
    });
    host.key(kEnter);
  });
  const std::string err = stderr_of([&] { expect_idle_in_main_loop(start()); });
  EXPECT_NE(err.find("full.msh"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_directory("full.msh"));
  EXPECT_EQ(files(), (std::vector<std::string>{"full.msh", "temp1.$$$"}));
}

}  // namespace
}  // namespace kervo::test
