// The whole editor under more input than it polls for: a thousand keys at once, bursts of clicks
// between two polls, keys the BIOS never reports, long key repeats. Nothing may be lost, nothing
// may happen that the keys do not ask for, and the screen must stay sound.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/editor.h"
#include "platform/pc/bios_keys.h"
#include "tests/editor_script.h"
#include "tests/keys.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

namespace fs = std::filesystem;

KeyStroke typed(char c) {
  return *bios_key_for_char(static_cast<unsigned char>(c));
}

class FaultsInput : public Sandbox {
 protected:
  int cell(int r, int c) const { return m.screen.get(cx(c), cy(r)); }
  void file_item(int i) { host.click(20, 33).click(40, 48 + 15 * i); }
  void shot(const std::shared_ptr<Pixels>& p) {
    host.check([p](Machine& mm) { *p = pixels(mm); });
  }
  // Records the screen, lets `between` add its steps, and expects the same screen after them.
  void screen_back(const std::string& name, const std::function<void()>& between) {
    auto before = std::make_shared<Pixels>();
    shot(before);
    between();
    host.check([before, name](Machine& mm) { EXPECT_EQ(compare(mm, *before, name), "same"); });
  }
  // Ends the run with Alt+X and expects the editor to have taken every step and left only
  // `left` on disk.
  void finish(const std::vector<std::string>& left) {
    host.key(kAltX);
    const RunOutcome out = run_scripted(kervo_main);
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(host.steps_left(), 0u);
    EXPECT_EQ(m.keyboard.waiting(), 0u) << "keys left over";
    EXPECT_FALSE(m.mouse.has_pending()) << "clicks left over";
    EXPECT_EQ(files(), left);
  }
};

TEST_F(FaultsInput, AThousandKeysAtOnceInTheNameBoxAreAllTakenAndTheFirst32Kept) {
  std::string letters;
  for (int i = 0; i < 1000; ++i) letters += static_cast<char>('a' + (i * 7) % 26);
  struct Case {
    std::vector<KeyStroke> keys;
    std::string name;
  };
  std::vector<KeyStroke> printable, erased;
  for (char c : letters) printable.push_back(typed(c));
  // Beyond 32 letters the box takes no more, but every Backspace after them still arrives.
  erased.assign(printable.begin(), printable.begin() + 968);
  erased.insert(erased.end(), 31, kBackspace);
  erased.push_back(typed('Z'));
  const Case cases[] = {{printable, letters.substr(0, 32)}, {erased, letters.substr(0, 1) + "Z"}};

  host.click(cx(3), cy(3));
  for (const Case& c : cases) {
    screen_back("key-flood", [&] {
      file_item(1);
      host.check([&c](Machine& mm) {
        for (KeyStroke k : c.keys) mm.keyboard.host_type(k);
        EXPECT_EQ(mm.keyboard.waiting(), 1000u) << "the BIOS buffer full, the host the rest";
      });
      host.key(kEnter).click(280, 310);
    });
  }
  finish({letters.substr(0, 1) + "Z.msh", letters.substr(0, 32) + ".msh"});
  for (const Case& c : cases) EXPECT_EQ(read_file(c.name + ".msh").size(), 298u);
}

// The clicks of a burst, each a press and a release; between two polls the driver keeps them all.
struct Click {
  int px, py, rx, ry;  // where pressed and where released
};

std::vector<Click> burst() {
  std::vector<Click> b;
  auto at = [&](int x, int y) { b.push_back({x, y, x, y}); };
  for (int i = 0; i < 6; ++i) at(cx(i), cy(i));
  at(60, 33);       // Effects
  at(80, 48 + 15);  // Whiten
  for (int i = 0; i < 6; ++i) at(cx(15 - i), cy(i));
  b.push_back({cx(3), cy(9), cx(4), cy(10)});  // counted where released
  at(60, 33);
  at(80, 48 + 45);  // Reversal
  at(cx(8), cy(8));
  at(20, 33);    // File
  at(600, 400);  // no choice
  at(cx(9), cy(8));
  return b;
}

TEST_F(FaultsInput, ClicksFasterThanPollsAreAllTakenInOrder) {
  // The same clicks, one a step, on an editor of their own: what the burst must come to.
  Pixels expected;
  {
    ScriptedHost h;
    Machine pc(h);
    for (const Click& c : burst()) h.move(c.px, c.py).press(1).move(c.rx, c.ry).release();
    h.check([&](Machine& mm) { expected = pixels(mm); });
    h.key(kAltX);
    ASSERT_EQ(run_scripted(kervo_main).status, 1);
  }
  ScriptedHost h;
  Machine pc(h);
  h.check([](Machine& mm) {
    for (const Click& c : burst()) {
      mm.mouse.host_buttons(1, c.px, c.py);
      mm.mouse.host_buttons(0, c.rx, c.ry);
    }
  });
  h.check([&](Machine& mm) {
    EXPECT_EQ(compare(mm, expected, "click-burst"), "same");
    EXPECT_EQ(mm.screen.get(cx(0), cy(0)), 0);
    EXPECT_EQ(mm.screen.get(cx(15), cy(0)), 15);
    EXPECT_EQ(mm.screen.get(cx(4), cy(10)), 15);
    EXPECT_EQ(mm.screen.get(cx(3), cy(9)), 14);
    EXPECT_EQ(mm.screen.get(cx(9), cy(8)), 5);
  });
  h.key(kAltX);
  const RunOutcome out = run_scripted(kervo_main);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(h.steps_left(), 0u);
  EXPECT_FALSE(pc.mouse.has_pending());
  EXPECT_TRUE(files().empty());
}

TEST_F(FaultsInput, KeysTheBiosHasNoCodeForNeverArrive) {
  std::vector<std::pair<uint8_t, Modifier>> unreported;
  for (int scan = 0; scan <= 0xFF; ++scan) {
    for (Modifier mod : {Modifier::None, Modifier::Shift, Modifier::Ctrl, Modifier::Alt}) {
      if (!bios_key(static_cast<uint8_t>(scan), mod)) {
        unreported.emplace_back(static_cast<uint8_t>(scan), mod);
      }
    }
  }
  ASSERT_GT(unreported.size(), 100u);
  auto press_all = [&] {
    for (auto [scan, mod] : unreported) host.key(scan, mod);
    host.check([](Machine& mm) { EXPECT_EQ(mm.keyboard.waiting(), 0u); });
  };

  host.click(cx(1), cy(1));
  auto before = std::make_shared<Pixels>();
  shot(before);
  press_all();  // in the main loop
  host.check([before](Machine& mm) { EXPECT_EQ(compare(mm, *before, "unreported"), "same"); });
  host.key(kAltE).key(kDown);
  press_all();  // in a menu: the highlight stays on Whiten
  host.key(kEnter).click(cx(2), cy(2));
  file_item(1);
  host.type("ab");
  press_all();  // in the name box
  host.type("c").key(kEnter).click(280, 310);
  finish({"abc.msh"});
  EXPECT_EQ(cell(1, 1), 0);
  EXPECT_EQ(cell(2, 2), 15);
  EXPECT_EQ(m.bells, 0);
}

// A key held down: hundreds of the same keystroke, one a poll.
struct Repeat {
  const char* what;
  std::vector<KeyStroke> before;  // keys that lead to where the repeat happens
  KeyStroke key;
  std::vector<KeyStroke> after;  // keys that end there
  int painted;  // the colour a click on cell (0, 0) paints afterwards; -1 for no click
  bool grid_cleared;
};
void PrintTo(const Repeat& r, std::ostream* os) {
  *os << r.what;
}

class KeyRepeat : public Sandbox, public ::testing::WithParamInterface<Repeat> {};

TEST_P(KeyRepeat, ChangesOnlyWhatTheKeyAsksFor) {
  const Repeat& r = GetParam();
  host.click(cx(5), cy(5));
  auto before = std::make_shared<Pixels>();
  host.check([before](Machine& mm) { *before = pixels(mm); });
  for (KeyStroke k : r.before) host.key(k);
  for (int i = 0; i < 400; ++i) host.key(r.key);
  for (KeyStroke k : r.after) host.key(k);
  host.check([before, &r](Machine& mm) {
    Pixels expected = *before;
    if (r.grid_cleared) {  // the inside of cell (5, 5) is grey again
      for (int y = cy(5) - 6; y <= cy(5) + 7; ++y) {
        for (int x = cx(5) - 6; x <= cx(5) + 7; ++x) {
          expected[static_cast<size_t>(y * kScreenWidth + x)] = 14;
        }
      }
    }
    EXPECT_EQ(compare(mm, expected, "key-repeat"), "same");
    EXPECT_EQ(mm.keyboard.waiting(), 0u);
    EXPECT_EQ(mm.bells, 0);
  });
  if (r.painted >= 0) host.click(cx(0), cy(0));
  host.key(kAltX);
  const RunOutcome out = run_scripted(kervo_main);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_TRUE(files().empty()) << files().front();
  if (r.painted >= 0) {
    EXPECT_EQ(m.screen.get(cx(0), cy(0)), r.painted);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KeyRepeat,
    ::testing::Values(
        Repeat{"MainLoopDown", {}, kDown, {}, -1, false},
        Repeat{"MainLoopEnter", {}, kEnter, {}, -1, false},
        Repeat{"MainLoopEsc", {}, kEsc, {}, -1, false},
        Repeat{"MainLoopF1", {}, kF1, {}, -1, false},
        Repeat{"MainLoopLetter", {}, {'a', 0x1E}, {}, -1, false},
        Repeat{"MainLoopCtrlA", {}, kCtrlA, {}, -1, false},
        Repeat{"MainLoopAltFOpensTheMenuOnce", {}, kAltF, {kEsc}, -1, false},
        Repeat{"MainLoopAltEOpensTheMenuOnce", {}, kAltE, {kEsc}, -1, false},
        Repeat{"FileMenuDownStopsOnExit", {kAltF}, kDown, {kUp, kUp, kEnter}, -1, true},
        Repeat{"FileMenuUpStopsOnNew", {kAltF, kDown}, kUp, {kEnter}, -1, true},
        Repeat{"FileMenuTab", {kAltF}, kTab, {kEsc}, -1, false},
        Repeat{"FileMenuEnterChoosesNewOnce", {kAltF}, kEnter, {}, -1, true},
        Repeat{"EffectsMenuDownStopsOnReversal", {kAltE}, kDown, {kEnter}, 5, false},
        Repeat{"EffectsMenuUpStopsOnBlacken", {kAltE, kDown}, kUp, {kDown, kEnter}, 15, false},
        Repeat{"EffectsMenuEscClosesOnce", {kAltE, kDown}, kEsc, {}, 0, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FaultsInput, ALongRepeatInTheNameBoxFillsItThenEmptiesIt) {
  host.click(cx(3), cy(3));
  screen_back("repeat-fill", [&] {
    file_item(1);
    for (int i = 0; i < 400; ++i) host.key(typed('x'));
    host.key(kTab).click(280, 310);
  });
  screen_back("repeat-empty", [&] {
    file_item(1);
    for (int i = 0; i < 40; ++i) host.key(typed('y'));
    for (int i = 0; i < 400; ++i) host.key(kBackspace);
    host.type("ok").key(kEnter).click(280, 310);
  });
  finish({"ok.msh", std::string(32, 'x') + ".msh"});
}

}  // namespace
}  // namespace kervo::test
