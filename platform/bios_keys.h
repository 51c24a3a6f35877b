#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard_bios.h"

namespace kervo {

// Which modifier decides the code a key produces; the BIOS looks at Alt, then Ctrl, then Shift.
enum class Modifier { None, Shift, Ctrl, Alt };

// Scan codes (set 1 make codes) of the keys of a US PC keyboard. The grey cursor keys, grey
// Enter and grey "/" report as the keypad's keys do.
namespace scan {
constexpr uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39;
constexpr uint8_t kA = 0x1E, kE = 0x12, kF = 0x21, kX = 0x2D;
constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF10 = 0x44, kF11 = 0x57, kF12 = 0x58;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
}  // namespace scan

// What interrupt 16h function 0 reports for the key with this scan code under the modifier
// (NumLock off), or nothing for a combination that the BIOS does not report (F11, F12,
// Alt+Enter, Ctrl+Up, ...).
std::optional<KeyStroke> bios_key(uint8_t scan_code, Modifier mod);

// The keystroke that types the printable character c (32..126) on a US keyboard, shifted
// where it needs Shift.
std::optional<KeyStroke> bios_key_for_char(unsigned char c);

}  // namespace kervo
