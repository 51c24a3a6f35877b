#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/sdl/keyboard.h"
#include "platform/pc/host.h"
#include "platform/pc/machine.h"
#include "platform/regs.h"

namespace kervo {
namespace {

// A desktop key as SDL hands it over for a US layout, NumLock off: the key, its key code, and
// the text the layout makes of it without and with Shift ("" for none; SDL drops control
// characters, so Return, Tab, BackSpace and Escape make no text).
struct DesktopKey {
  SDL_Scancode scancode;
  SDL_Keycode sym;
  std::string text, shifted_text;
};

// By X keysym name, as the reference table names the keys.
std::map<std::string, DesktopKey> us_layout() {
  std::map<std::string, DesktopKey> keys;
  for (int i = 0; i < 26; ++i) {
    const char c = static_cast<char>('a' + i);
    keys[std::string(1, c)] = {static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), c, std::string(1, c),
                               std::string(1, static_cast<char>('A' + i))};
  }
  const std::string digits = "1234567890", shifted_digits = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {
    const char c = digits[i];
    keys[std::string(1, c)] = {static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), c, std::string(1, c),
                               std::string(1, shifted_digits[i])};
  }
  struct Named {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    const char *text, *shifted_text;
  };
  const Named named[] = {
      {"minus", SDL_SCANCODE_MINUS, '-', "-", "_"},
      {"equal", SDL_SCANCODE_EQUALS, '=', "=", "+"},
      {"bracketleft", SDL_SCANCODE_LEFTBRACKET, '[', "[", "{"},
      {"bracketright", SDL_SCANCODE_RIGHTBRACKET, ']', "]", "}"},
      {"semicolon", SDL_SCANCODE_SEMICOLON, ';', ";", ":"},
      {"apostrophe", SDL_SCANCODE_APOSTROPHE, '\'', "'", "\""},
      {"grave", SDL_SCANCODE_GRAVE, '`', "`", "~"},
      {"backslash", SDL_SCANCODE_BACKSLASH, '\\', "\\", "|"},
      {"comma", SDL_SCANCODE_COMMA, ',', ",", "<"},
      {"period", SDL_SCANCODE_PERIOD, '.', ".", ">"},
      {"slash", SDL_SCANCODE_SLASH, '/', "/", "?"},
      {"space", SDL_SCANCODE_SPACE, ' ', " ", " "},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "", ""},
      {"BackSpace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, "", ""},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, "", ""},
      {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, "", ""},
      {"KP_Multiply", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, "*", "*"},
      {"KP_Subtract", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, "-", "-"},
      {"KP_Add", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, "+", "+"},
      {"KP_Divide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, "/", "/"},
      {"KP_Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "", ""},
      // NumLock off: the keypad moves the cursor, and with Shift types its digits.
      {"KP_Home", SDL_SCANCODE_KP_7, SDLK_KP_7, "", "7"},
      {"KP_Up", SDL_SCANCODE_KP_8, SDLK_KP_8, "", "8"},
      {"KP_Prior", SDL_SCANCODE_KP_9, SDLK_KP_9, "", "9"},
      {"KP_Left", SDL_SCANCODE_KP_4, SDLK_KP_4, "", "4"},
      {"KP_Begin", SDL_SCANCODE_KP_5, SDLK_KP_5, "", "5"},
      {"KP_Right", SDL_SCANCODE_KP_6, SDLK_KP_6, "", "6"},
      {"KP_End", SDL_SCANCODE_KP_1, SDLK_KP_1, "", "1"},
      {"KP_Down", SDL_SCANCODE_KP_2, SDLK_KP_2, "", "2"},
      {"KP_Next", SDL_SCANCODE_KP_3, SDLK_KP_3, "", "3"},
      {"KP_Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, "", "0"},
      {"KP_Delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, "", "."},
      // The grey cursor block.
      {"Up", SDL_SCANCODE_UP, SDLK_UP, "", ""},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, "", ""},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, "", ""},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, "", ""},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, "", ""},
      {"End", SDL_SCANCODE_END, SDLK_END, "", ""},
      {"Prior", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, "", ""},
      {"Next", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, "", ""},
      {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, "", ""},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, "", ""},
  };
  for (const Named& n : named) keys[n.name] = {n.scancode, n.sym, n.text, n.shifted_text};
  for (int i = 0; i < 12; ++i) {
    // Appended, not "F" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    keys[std::string(1, 'F').append(std::to_string(i + 1))] = {
        static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), SDLK_F1 + i, "", ""};
  }
  return keys;
}

// One row of the reference table: modifiers, the keys pressed in turn while they are held, and
// AX as function 0 returns it (none when no keystroke arrives).
struct Row {
  std::string name;
  bool shift = false, ctrl = false, alt = false;
  std::vector<std::string> keys;
  std::optional<uint16_t> ax;
};

std::vector<Row> read_table(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line == "key\tax") continue;
    std::istringstream fields(line);
    Row row;
    std::string ax, part;
    fields >> row.name >> ax;
    std::istringstream parts(row.name);
    while (std::getline(parts, part, '+')) {
      if (part == "shift") {
        row.shift = true;
      } else if (part == "ctrl") {
        row.ctrl = true;
      } else if (part == "alt") {
        row.alt = true;
      } else {
        row.keys.push_back(part);
      }
    }
    if (ax != "none") row.ax = static_cast<uint16_t>(std::stoul(ax, nullptr, 16));
    rows.push_back(row);
  }
  return rows;
}

// Nothing to wait for: the keyboard holds all there will be.
class QuietHost : public Host {
 public:
  void poll(Machine&, PollKind) override {}
  uint64_t microseconds() override { return 0; }
  void sleep(Machine&, unsigned) override {}
  [[noreturn]] void end_process(Machine&, int) override { std::abort(); }
};

// How the desktop's events reach the window's keyboard: the left or the right modifier keys,
// and each event taken by a poll of its own or all of them by one poll.
struct Way {
  const char* name;
  bool right_hand;
  bool one_by_one;
};

// A modifier, as the left and the right key of the pair.
struct ModifierKey {
  SDL_Scancode left, right;
  uint16_t left_mod, right_mod;
};
constexpr ModifierKey kShift{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, KMOD_LSHIFT, KMOD_RSHIFT};
constexpr ModifierKey kCtrl{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, KMOD_LCTRL, KMOD_RCTRL};
constexpr ModifierKey kAlt{SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, KMOD_LALT, KMOD_RALT};

using Modifiers = std::vector<const ModifierKey*>;

// Keys typed on the desktop into the window's keyboard, with the lock keys' state in locks.
class DesktopTyping {
 public:
  DesktopTyping(Machine& m, const Way& way, uint16_t locks = KMOD_NONE)
      : m_(m), way_(way), mod_(locks) {}

  // The modifiers pressed in turn, the keys tapped while they are held, and all let go again.
  void type(const Modifiers& held, const std::vector<DesktopKey>& keys) {
    for (const ModifierKey* k : held) press(*k);
    for (const DesktopKey& key : keys) tap(key);
    for (auto k = held.rbegin(); k != held.rend(); ++k) release(**k);
    keyboard_.settle(m_);
  }

 private:
  void press(const ModifierKey& k) {
    mod_ |= way_.right_hand ? k.right_mod : k.left_mod;
    down({way_.right_hand ? k.right : k.left, SDLK_UNKNOWN, "", ""});
  }
  void release(const ModifierKey& k) {
    // SDL reports the modifiers as they are after the release.
    mod_ &= ~(way_.right_hand ? k.right_mod : k.left_mod);
    up({way_.right_hand ? k.right : k.left, SDLK_UNKNOWN, "", ""});
  }
  void tap(const DesktopKey& key) {
    down(key);
    up(key);
  }
  SDL_Keysym keysym(const DesktopKey& key) const {
    SDL_Keysym k{};
    k.scancode = key.scancode;
    k.sym = key.sym;
    k.mod = mod_;
    return k;
  }
  void down(const DesktopKey& key) {
    keyboard_.key_down(m_, keysym(key));
    // The layout's text follows the press whatever the modifiers, as X gives it for Alt and
    // for Ctrl with a key that has no control character; SDL queues the two together.
    const std::string& text = (mod_ & KMOD_SHIFT) != 0 ? key.shifted_text : key.text;
    if (!text.empty()) keyboard_.text(m_, text.c_str());
    taken();
  }
  void up(const DesktopKey& key) {
    keyboard_.key_up(m_, keysym(key));
    taken();
  }
  void taken() {
    if (way_.one_by_one) keyboard_.settle(m_);
  }

  Machine& m_;
  const Way& way_;
  SdlKeyboard keyboard_;
  uint16_t mod_;
};

std::string hex(uint16_t ax) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04x", ax);
  return buf;
}

// What function 0 of the current machine returns for the one keystroke waiting, or none; more
// than one is a fault.
std::string function_0() {
  REGS r{};
  r.ax = 0x0100;
  int86(0x16, &r, &r);
  if (r.zf) return "none";
  r.ax = 0x0000;
  int86(0x16, &r, &r);
  std::string got = hex(r.ax);
  REGS more{};
  more.ax = 0x0100;
  int86(0x16, &more, &more);
  if (!more.zf) got += " and then " + hex(more.ax);
  return got;
}

const Way kWays[] = {{"left modifiers, events one by one", false, true},
                     {"left modifiers, events together", false, false},
                     {"right modifiers, events one by one", true, true},
                     {"right modifiers, events together", true, false}};

TEST(DesktopKeys, EveryRowOfTheReferenceTableReachesFunction0AsTheBiosReportsIt) {
  const std::vector<Row> rows = read_table(KERVO_SOURCE_DIR "/tests/data/bios-keys.tsv");
  ASSERT_EQ(rows.size(), 361u) << "the whole table was read";
  const std::map<std::string, DesktopKey> layout = us_layout();
  for (const Way& way : kWays) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name + ", " + way.name);
      Modifiers held;
      if (row.ctrl) held.push_back(&kCtrl);
      if (row.alt) held.push_back(&kAlt);
      if (row.shift) held.push_back(&kShift);
      std::vector<DesktopKey> keys;
      for (const std::string& name : row.keys) {
        const auto key = layout.find(name);
        ASSERT_NE(key, layout.end()) << "no desktop key " << name;
        keys.push_back(key->second);
      }
      QuietHost host;
      Machine m(host);
      DesktopTyping(m, way).type(held, keys);
      EXPECT_EQ(function_0(), row.ax ? hex(*row.ax) : "none");
    }
  }
}

// With NumLock on the desktop makes digits of the keypad's keys and Shift makes them move the
// cursor, as the BIOS has it; Alt+number entry and the grey keys stay as they were.
TEST(DesktopKeys, WithNumLockOn) {
  const DesktopKey kp5{SDL_SCANCODE_KP_5, SDLK_KP_5, "5", ""};
  const DesktopKey kp6{SDL_SCANCODE_KP_6, SDLK_KP_6, "6", ""};
  const DesktopKey kp8{SDL_SCANCODE_KP_8, SDLK_KP_8, "8", ""};
  const DesktopKey kp_period{SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, ".", ""};
  const DesktopKey up{SDL_SCANCODE_UP, SDLK_UP, "", ""};
  struct Case {
    const char* what;
    Modifiers held;
    std::vector<DesktopKey> keys;
    const char* want;
  };
  const Case cases[] = {
      {"keypad 8", {}, {kp8}, "4838"},
      {"Shift+keypad 8", {&kShift}, {kp8}, "4800"},
      {"keypad .", {}, {kp_period}, "532e"},
      {"Shift+keypad .", {&kShift}, {kp_period}, "5300"},
      {"keypad 5", {}, {kp5}, "4c35"},
      {"Shift+keypad 5", {&kShift}, {kp5}, "none"},
      {"Alt+keypad 6 5", {&kAlt}, {kp6, kp5}, "0041"},
      {"Up", {}, {up}, "4800"},
      {"Shift+Up", {&kShift}, {up}, "4800"},
  };
  for (const Way& way : kWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + way.name);
      QuietHost host;
      Machine m(host);
      DesktopTyping(m, way, KMOD_NUM).type(c.held, c.keys);
      EXPECT_EQ(function_0(), c.want);
    }
  }
}

}  // namespace
}  // namespace kervo
