#include "platform/pc/keyboard_bios.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "editor/editor.h"
#include "platform/pc/bios_keys.h"
#include "tests/editor_script.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

// Keypad keys by the digit NumLock would give them.
constexpr PcKey kKeypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

struct Press {
  PcKey key;
  Modifier mod;
};
struct AltUp {};
using Event = std::variant<Press, AltUp>;

// Keypad digits typed with Alt held, then Alt let go.
std::vector<Event> alt_number(const std::string& digits) {
  std::vector<Event> events;
  for (char d : digits) events.push_back(Press{kKeypad[d - '0'], Modifier::Alt});
  events.push_back(AltUp{});
  return events;
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<KeyStroke> typed(const std::vector<Event>& events) {
  KeyboardBios bios;
  for (const Event& e : events) {
    if (const auto* p = std::get_if<Press>(&e)) {
      bios.host_press(p->key, p->mod);
    } else {
      bios.host_alt_released();
    }
  }
  std::vector<KeyStroke> keys;
  while (!bios.empty()) keys.push_back(bios.pop());
  return keys;
}

TEST(AltNumberEntry, TheCharacterComesWhenAltIsLetGo) {
  const Press alt_a{scan::kA, Modifier::Alt}, alt_grey_right{{scan::kRight, true}, Modifier::Alt};
  const Press alt_keypad_minus{0x4A, Modifier::Alt};
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<KeyStroke> want;
  };
  const std::vector<Case> cases = {
      {"one digit", alt_number("7"), {{7, 0}}},
      {"two digits", alt_number("65"), {{'A', 0}}},
      {"leading zeros", alt_number("0066"), {{'B', 0}}},
      {"the highest code", alt_number("255"), {{255, 0}}},
      {"taken modulo 256", alt_number("321"), {{'A', 0}}},
      {"a multiple of 256 is code 0: nothing", alt_number("256"), {}},
      {"0 alone: nothing", alt_number("0"), {}},
      {"Alt let go with no digit: nothing", {AltUp{}}, {}},
      {"digits held back until Alt is let go", {Press{kKeypad[6], Modifier::Alt}}, {}},
      {"two entries in a row", alt_number("65") + alt_number("66"), {{'A', 0}, {'B', 0}}},
      {"an entry ends with its character",
       alt_number("65") + std::vector<Event>{AltUp{}},
       {{'A', 0}}},
      {"another Alt key is the usual combination and drops the digits",
       {Press{kKeypad[6], Modifier::Alt}, alt_a, AltUp{}},
       {{0, scan::kA}}},
      {"a grey cursor key is no digit",
       {Press{kKeypad[6], Modifier::Alt}, alt_grey_right, AltUp{}},
       {}},
      {"keypad minus is no digit",
       {Press{kKeypad[6], Modifier::Alt}, alt_keypad_minus, Press{kKeypad[5], Modifier::Alt},
        AltUp{}},
       {{5, 0}}},
      {"without Alt the keypad moves the cursor",
       {Press{kKeypad[6], Modifier::None}, Press{kKeypad[6], Modifier::Shift}, AltUp{}},
       {{0, 0x4D}, {'6', 0x4D}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(typed(c.events), c.want);
  }
}

// The keys that used to go astray, as the editor sees them.
class KeysInTheEditor : public Sandbox {
 protected:
  int cell(int r, int c) const { return m.screen.get(cx(c), cy(r)); }
};

TEST_F(KeysInTheEditor, ShiftWithAGreyArrowMovesAMenusHighlight) {
  host.key(kAltE).key({scan::kDown, true}, Modifier::Shift).key(kEnter);
  paint(host, 4, 4);
  EXPECT_FALSE(run_scripted(kervo_main).exited);
  EXPECT_EQ(cell(4, 4), 15) << "Whiten, the second item, was chosen";
}

TEST_F(KeysInTheEditor, CtrlEscClosesAMenu) {
  paint(host, 1, 1);
  screen_back(host, "ctrl-esc", [&] {
    host.key(kAltF);
    host.check([](Machine&) { EXPECT_TRUE(std::filesystem::exists("mfile.$$$")); });
    host.key(scan::kEsc, Modifier::Ctrl);
  });
  EXPECT_FALSE(run_scripted(kervo_main).exited);
  EXPECT_FALSE(std::filesystem::exists("mfile.$$$"));
}

TEST_F(KeysInTheEditor, AltNumberTypesIntoTheNameBox) {
  file_item(host, 1);
  host.type("ro");
  for (PcKey digit : {kKeypad[1], kKeypad[0], kKeypad[0]}) host.key(digit, Modifier::Alt);
  host.alt_released().key(kEnter).click(280, 310).key(kAltX);
  EXPECT_EQ(run_scripted(kervo_main).status, 1);
  EXPECT_TRUE(std::filesystem::exists("rod.msh")) << "Alt+100 typed a d";
}

}  // namespace
}  // namespace kervo::test
