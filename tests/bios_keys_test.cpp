#include "platform/pc/bios_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kervo {
namespace {

constexpr std::array kModifiers = {Modifier::None, Modifier::Shift, Modifier::Ctrl, Modifier::Alt};

std::string hex(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

std::string show(std::optional<KeyStroke> k) {
  return k ? hex(k->ch) + "/" + hex(k->scan) : "not reported";
}

std::string modifier_name(Modifier m) {
  switch (m) {
    case Modifier::Shift:
      return "Shift+";
    case Modifier::Ctrl:
      return "Ctrl+";
    case Modifier::Alt:
      return "Alt+";
    case Modifier::None:
      break;
  }
  return "";
}

std::optional<KeyStroke> key(uint8_t ch, uint8_t scan) {
  return KeyStroke{ch, scan};
}

struct Case {
  std::string key;
  uint8_t scan;
  Modifier mod;
  std::optional<KeyStroke> want;
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(modifier_name(c.mod) + c.key + " (scan " + hex(c.scan) + ")");
    EXPECT_EQ(show(bios_key(c.scan, c.mod)), show(c.want));
  }
}

// The main block of a US keyboard, row by row; the keys of a row have consecutive scan codes.
struct Row {
  uint8_t first_scan;
  std::string_view normal, shifted;
};
constexpr Row kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

std::string key_name(char c) {
  return c == ' ' ? "space" : std::string(1, c);
}

// What follows from the layout and from the BIOS's regular code ranges alone.
std::vector<Case> regular_cases() {
  std::vector<Case> cases;
  for (const Row& row : kRows) {
    for (size_t i = 0; i < row.normal.size(); ++i) {
      uint8_t scan = row.first_scan + i;
      char c = row.normal[i];
      cases.push_back({key_name(c), scan, Modifier::None, key(c, scan)});
      cases.push_back({key_name(c), scan, Modifier::Shift, key(row.shifted[i], scan)});
      if (c >= 'a' && c <= 'z') {
        cases.push_back({key_name(c), scan, Modifier::Ctrl, key(c - 'a' + 1, scan)});
        cases.push_back({key_name(c), scan, Modifier::Alt, key(0, scan)});
      } else if (row.first_scan == 0x02) {
        // Alt+1 is 0x78, and so on along the row to Alt+= at 0x83.
        cases.push_back({key_name(c), scan, Modifier::Alt, key(0, scan + 0x76)});
      }
    }
  }
  for (uint8_t i = 0; i < 10; ++i) {
    // Appended, not "F" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    const std::string name = std::string(1, 'F').append(std::to_string(i + 1));
    uint8_t scan = scan::kF1 + i;
    cases.push_back({name, scan, Modifier::None, key(0, scan)});
    cases.push_back({name, scan, Modifier::Shift, key(0, 0x54 + i)});
    cases.push_back({name, scan, Modifier::Ctrl, key(0, 0x5E + i)});
    cases.push_back({name, scan, Modifier::Alt, key(0, 0x68 + i)});
  }
  // NumLock is off: the keypad's digit keys move the cursor, and Shift turns them into digits.
  constexpr std::string_view kKeypad = "789-456+1230.";
  for (size_t i = 0; i < kKeypad.size(); ++i) {
    uint8_t scan = 0x47 + i;
    char c = kKeypad[i];
    std::string name = "keypad " + key_name(c);
    cases.push_back({name, scan, Modifier::Shift, key(c, scan)});
    if (c != '-' && c != '+' && c != '5') {
      cases.push_back({name, scan, Modifier::None, key(0, scan)});
    }
  }
  for (int scan = 0; scan <= 0xFF; ++scan) {
    if (scan == 0 || scan == 0x54 || scan == 0x55 || scan > scan::kF12) {
      for (Modifier mod : kModifiers) cases.push_back({"no key", uint8_t(scan), mod, std::nullopt});
    }
  }
  return cases;
}

std::vector<Case> known_cases() {
  using enum Modifier;
  return {
      {"A", scan::kA, None, key('a', 0x1E)},
      {"A", scan::kA, Shift, key('A', 0x1E)},
      {"A", scan::kA, Ctrl, key(0x01, 0x1E)},
      {"A", scan::kA, Alt, key(0, 0x1E)},
      {"Z", 0x2C, Ctrl, key(0x1A, 0x2C)},
      {"E", scan::kE, Alt, key(0, 0x12)},
      {"F", scan::kF, Alt, key(0, 0x21)},
      {"X", scan::kX, Alt, key(0, 0x2D)},
      {"Enter", scan::kEnter, None, key(0x0D, 0x1C)},
      {"Enter", scan::kEnter, Shift, key(0x0D, 0x1C)},
      {"Enter", scan::kEnter, Ctrl, key(0x0A, 0x1C)},
      {"Esc", scan::kEsc, None, key(0x1B, 0x01)},
      {"Esc", scan::kEsc, Shift, key(0x1B, 0x01)},
      {"Esc", scan::kEsc, Ctrl, key(0x1B, 0x01)},
      {"Backspace", scan::kBackspace, None, key(0x08, 0x0E)},
      {"Backspace", scan::kBackspace, Shift, key(0x08, 0x0E)},
      {"Backspace", scan::kBackspace, Ctrl, key(0x7F, 0x0E)},
      {"Tab", scan::kTab, None, key(0x09, 0x0F)},
      {"Tab", scan::kTab, Shift, key(0, 0x0F)},
      {"F1", scan::kF1, None, key(0, 0x3B)},
      {"F2", scan::kF2, None, key(0, 0x3C)},
      {"F10", scan::kF10, None, key(0, 0x44)},
      {"F1", scan::kF1, Shift, key(0, 0x54)},
      {"F10", scan::kF10, Shift, key(0, 0x5D)},
      {"F1", scan::kF1, Ctrl, key(0, 0x5E)},
      {"F10", scan::kF10, Ctrl, key(0, 0x67)},
      {"F1", scan::kF1, Alt, key(0, 0x68)},
      {"F10", scan::kF10, Alt, key(0, 0x71)},
      {"Up", scan::kUp, None, key(0, 0x48)},
      {"Down", scan::kDown, None, key(0, 0x50)},
      {"Left", scan::kLeft, None, key(0, 0x4B)},
      {"Right", scan::kRight, None, key(0, 0x4D)},
      {"Home", scan::kHome, None, key(0, 0x47)},
      {"End", scan::kEnd, None, key(0, 0x4F)},
      {"PgUp", scan::kPgUp, None, key(0, 0x49)},
      {"PgDn", scan::kPgDn, None, key(0, 0x51)},
      {"Ins", scan::kIns, None, key(0, 0x52)},
      {"Del", scan::kDel, None, key(0, 0x53)},
      {"Left", scan::kLeft, Ctrl, key(0, 0x73)},
      {"Right", scan::kRight, Ctrl, key(0, 0x74)},
      {"End", scan::kEnd, Ctrl, key(0, 0x75)},
      {"PgDn", scan::kPgDn, Ctrl, key(0, 0x76)},
      {"Home", scan::kHome, Ctrl, key(0, 0x77)},
      {"PgUp", scan::kPgUp, Ctrl, key(0, 0x84)},
      {"1", 0x02, None, key('1', 0x02)},
      {"1", 0x02, Shift, key('!', 0x02)},
      {"-", 0x0C, None, key('-', 0x0C)},
      {"=", 0x0D, None, key('=', 0x0D)},
      {"[", 0x1A, None, key('[', 0x1A)},
      {";", 0x27, None, key(';', 0x27)},
      {"'", 0x28, None, key('\'', 0x28)},
      {"`", 0x29, None, key('`', 0x29)},
      {"\\", 0x2B, None, key('\\', 0x2B)},
      {",", 0x33, None, key(',', 0x33)},
      {".", 0x34, None, key('.', 0x34)},
      {"/", 0x35, None, key('/', 0x35)},
      {"space", scan::kSpace, None, key(' ', 0x39)},
      {"space", scan::kSpace, Shift, key(' ', 0x39)},
      {"space", scan::kSpace, Ctrl, key(' ', 0x39)},
      {"space", scan::kSpace, Alt, key(' ', 0x39)},
      {"1", 0x02, Alt, key(0, 0x78)},
      {"0", 0x0B, Alt, key(0, 0x81)},
      {"-", 0x0C, Alt, key(0, 0x82)},
      {"=", 0x0D, Alt, key(0, 0x83)},
      {"[", 0x1A, Ctrl, key(0x1B, 0x1A)},
      {"]", 0x1B, Ctrl, key(0x1D, 0x1B)},
      {"\\", 0x2B, Ctrl, key(0x1C, 0x2B)},
      {"2", 0x03, Ctrl, key(0, 0x03)},
      {"6", 0x07, Ctrl, key(0x1E, 0x07)},
      {"-", 0x0C, Ctrl, key(0x1F, 0x0C)},
      {"keypad *", 0x37, None, key('*', 0x37)},
      {"keypad *", 0x37, Shift, key('*', 0x37)},
      {"keypad -", 0x4A, None, key('-', 0x4A)},
      {"keypad +", 0x4E, None, key('+', 0x4E)},
      {"102-key \\", 0x56, None, key('\\', 0x56)},
      {"102-key \\", 0x56, Shift, key('|', 0x56)},
  };
}

// Suppressed by the AT BIOS, or returned only by the extended read.
std::vector<Case> not_reported_cases() {
  using enum Modifier;
  const std::vector<Modifier> all(kModifiers.begin(), kModifiers.end());
  struct Key {
    std::string key;
    uint8_t scan;
    std::vector<Modifier> mods;
  };
  const std::vector<Key> keys = {
      {"Esc", scan::kEsc, {Alt}},
      {"Backspace", scan::kBackspace, {Alt}},
      {"Tab", scan::kTab, {Ctrl, Alt}},
      {"Enter", scan::kEnter, {Alt}},
      {"F11", scan::kF11, all},
      {"F12", scan::kF12, all},
      {"Ctrl", 0x1D, all},
      {"left Shift", 0x2A, all},
      {"right Shift", 0x36, all},
      {"Alt", 0x38, all},
      {"CapsLock", 0x3A, all},
      {"NumLock", 0x45, all},
      {"ScrollLock", 0x46, all},
      {"Home", scan::kHome, {Alt}},
      {"Up", scan::kUp, {Ctrl, Alt}},
      {"PgUp", scan::kPgUp, {Alt}},
      {"Left", scan::kLeft, {Alt}},
      {"keypad 5", 0x4C, {None, Ctrl, Alt}},
      {"Right", scan::kRight, {Alt}},
      {"End", scan::kEnd, {Alt}},
      {"Down", scan::kDown, {Ctrl, Alt}},
      {"PgDn", scan::kPgDn, {Alt}},
      {"Ins", scan::kIns, {Ctrl, Alt}},
      {"Del", scan::kDel, {Ctrl, Alt}},
      {"keypad *", 0x37, {Ctrl, Alt}},
      {"keypad -", 0x4A, {Ctrl, Alt}},
      {"keypad +", 0x4E, {Ctrl, Alt}},
      {"1", 0x02, {Ctrl}},
      {"3", 0x04, {Ctrl}},
      {"4", 0x05, {Ctrl}},
      {"5", 0x06, {Ctrl}},
      {"7", 0x08, {Ctrl}},
      {"8", 0x09, {Ctrl}},
      {"9", 0x0A, {Ctrl}},
      {"0", 0x0B, {Ctrl}},
      {"=", 0x0D, {Ctrl}},
      {"[", 0x1A, {Alt}},
      {"]", 0x1B, {Alt}},
      {";", 0x27, {Ctrl, Alt}},
      {"'", 0x28, {Ctrl, Alt}},
      {"`", 0x29, {Ctrl, Alt}},
      {"\\", 0x2B, {Alt}},
      {",", 0x33, {Ctrl, Alt}},
      {".", 0x34, {Ctrl, Alt}},
      {"/", 0x35, {Ctrl, Alt}},
      {"102-key \\", 0x56, {Ctrl, Alt}},
  };
  std::vector<Case> cases;
  for (const Key& k : keys) {
    for (Modifier mod : k.mods) cases.push_back({k.key, k.scan, mod, std::nullopt});
  }
  return cases;
}

TEST(BiosKeys, FollowsTheLayoutAndTheCodeRanges) {
  check(regular_cases());
}

TEST(BiosKeys, KnownCodes) {
  check(known_cases());
}

TEST(BiosKeys, NotReported) {
  check(not_reported_cases());
}

// Between them the three tables above pin down every key under every modifier, so no entry of
// the BIOS table goes unchecked.
TEST(BiosKeys, EveryCombinationIsChecked) {
  std::set<std::pair<int, Modifier>> checked;
  for (const auto& cases : {regular_cases(), known_cases(), not_reported_cases()}) {
    for (const Case& c : cases) checked.insert({c.scan, c.mod});
  }
  for (int scan = 0; scan <= 0xFF; ++scan) {
    for (Modifier mod : kModifiers) {
      EXPECT_TRUE(checked.contains({scan, mod})) << modifier_name(mod) << "scan " << hex(scan);
    }
  }
}

// A program tells the keys without a character apart by the scan code alone.
TEST(BiosKeys, CodesWithoutACharacterAreNeverShared) {
  std::map<uint8_t, std::string> owner;
  for (int scan = 0; scan <= 0xFF; ++scan) {
    for (Modifier mod : kModifiers) {
      std::optional<KeyStroke> k = bios_key(uint8_t(scan), mod);
      if (!k || k->ch != 0) continue;
      std::string name = modifier_name(mod) + "scan " + hex(scan);
      auto [it, fresh] = owner.emplace(k->scan, name);
      EXPECT_TRUE(fresh) << name << " and " << it->second << " both report " << show(k);
    }
  }
}

TEST(BiosKeysForChar, TypesEveryPrintableCharacterOnTheMainBlock) {
  std::map<char, std::pair<uint8_t, Modifier>> typed_by;
  for (const Row& row : kRows) {
    for (size_t i = 0; i < row.normal.size(); ++i) {
      uint8_t scan = row.first_scan + i;
      typed_by.emplace(row.normal[i], std::pair{scan, Modifier::None});
      typed_by.emplace(row.shifted[i], std::pair{scan, Modifier::Shift});
    }
  }
  for (int c = 32; c <= 126; ++c) {
    SCOPED_TRACE("character '" + std::string(1, char(c)) + "' (" + hex(c) + ")");
    auto want = typed_by.find(char(c));
    ASSERT_NE(want, typed_by.end());
    auto [scan, mod] = want->second;
    std::optional<KeyStroke> k = bios_key_for_char(uint8_t(c));
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(show(k), show(key(c, scan)));
    EXPECT_EQ(show(bios_key(k->scan, mod)), show(k)) << "under " << modifier_name(mod);
  }
}

TEST(BiosKeysForChar, NothingOutsidePrintableAscii) {
  for (int c = 0; c <= 0xFF; ++c) {
    if (c >= 32 && c <= 126) continue;
    EXPECT_FALSE(bios_key_for_char(uint8_t(c)).has_value()) << hex(c);
  }
}

}  // namespace
}  // namespace kervo
