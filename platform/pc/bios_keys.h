#pragma once

#include <cstdint>
#include <optional>

namespace kervo {

// One keystroke as interrupt 16h function 0 reports it.
struct KeyStroke {
  uint8_t ch;
  uint8_t scan;
  bool operator==(const KeyStroke&) const = default;
};

// Which modifier decides the code a key produces; the BIOS looks at Alt, then Ctrl, then Shift.
enum class Modifier { None, Shift, Ctrl, Alt };

// Scan codes (set 1 make codes) of the keys of a US PC keyboard. The grey keys of the enhanced
// keyboard (the cursor block, grey Enter and grey "/") share theirs with the keypad's and the
// main block's; the keyboard tells them apart by a prefix, PcKey by its flag.
namespace scan {
constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39;
constexpr uint8_t kA = 0x1E, kE = 0x12, kF = 0x21, kX = 0x2D;
constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF10 = 0x44, kF11 = 0x57, kF12 = 0x58;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
}  // namespace scan

// A key of the keyboard: its scan code, and whether it is one of the grey keys. A scan code
// alone names the main block's or the keypad's key.
struct PcKey {
  constexpr PcKey(uint8_t scan_code, bool grey_key = false) : scan(scan_code), grey(grey_key) {}
  uint8_t scan;
  bool grey;
  bool operator==(const PcKey&) const = default;
};

// What interrupt 16h function 0 reports for the key under the modifier (NumLock off), or
// nothing for a combination that the BIOS does not report (F11, F12, Alt+Enter, Ctrl+Up, ...).
// Alt with a keypad digit reports nothing by itself: it is part of an Alt+number entry.
std::optional<KeyStroke> bios_key(PcKey key, Modifier mod);

// The digit a keypad key stands for in an Alt+number entry (keypad 0..9; not the grey keys).
std::optional<uint8_t> keypad_digit(PcKey key);

// The keystroke that types the printable character c (32..126) on a US keyboard, shifted
// where it needs Shift.
std::optional<KeyStroke> bios_key_for_char(unsigned char c);

}  // namespace kervo
