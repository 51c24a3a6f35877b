#include "platform/pc/bios_keys.h"

#include <array>

namespace kervo {
namespace {

// Each code is the word function 0 leaves in AX: scan code in the high byte, character in the
// low. No key reports scan code 0, so 0 stands for a combination that is not reported.
constexpr uint16_t kNo = 0;

struct KeyCodes {
  uint16_t normal, shift, ctrl, alt;
};

// Indexed by scan code. The values are those of the keyboard character code and extended code
// tables for interrupt 16h in the IBM Personal Computer AT Technical Reference ("Keyboard
// Encoding and Usage"). kNo marks both the combinations that table suppresses (-1) and the
// codes only the extended read (function 10h) returns, since function 0 throws those away.
// Keypad keys are as with NumLock off, where Shift gives the digits; Alt with a keypad digit
// is an Alt+number entry, which the keyboard BIOS collects.
constexpr std::array<KeyCodes, scan::kF12 + 1> kKeys = {{
    {kNo, kNo, kNo, kNo},              // 00
    {0x011B, 0x011B, 0x011B, kNo},     // 01 Esc
    {0x0231, 0x0221, kNo, 0x7800},     // 02 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},  // 03 2 @
    {0x0433, 0x0423, kNo, 0x7A00},     // 04 3 #
    {0x0534, 0x0524, kNo, 0x7B00},     // 05 4 $
    {0x0635, 0x0625, kNo, 0x7C00},     // 06 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},  // 07 6 ^
    {0x0837, 0x0826, kNo, 0x7E00},     // 08 7 &
    {0x0938, 0x092A, kNo, 0x7F00},     // 09 8 *
    {0x0A39, 0x0A28, kNo, 0x8000},     // 0A 9 (
    {0x0B30, 0x0B29, kNo, 0x8100},     // 0B 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // 0C - _
    {0x0D3D, 0x0D2B, kNo, 0x8300},     // 0D = +
    {0x0E08, 0x0E08, 0x0E7F, kNo},     // 0E Backspace
    {0x0F09, 0x0F00, kNo, kNo},        // 0F Tab
    {0x1071, 0x1051, 0x1011, 0x1000},  // 10 Q
    {0x1177, 0x1157, 0x1117, 0x1100},  // 11 W
    {0x1265, 0x1245, 0x1205, 0x1200},  // 12 E
    {0x1372, 0x1352, 0x1312, 0x1300},  // 13 R
    {0x1474, 0x1454, 0x1414, 0x1400},  // 14 T
    {0x1579, 0x1559, 0x1519, 0x1500},  // 15 Y
    {0x1675, 0x1655, 0x1615, 0x1600},  // 16 U
    {0x1769, 0x1749, 0x1709, 0x1700},  // 17 I
    {0x186F, 0x184F, 0x180F, 0x1800},  // 18 O
    {0x1970, 0x1950, 0x1910, 0x1900},  // 19 P
    {0x1A5B, 0x1A7B, 0x1A1B, kNo},     // 1A [ {
    {0x1B5D, 0x1B7D, 0x1B1D, kNo},     // 1B ] }
    {0x1C0D, 0x1C0D, 0x1C0A, kNo},     // 1C Enter
    {kNo, kNo, kNo, kNo},              // 1D Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},  // 1E A
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},  // 1F S
    {0x2064, 0x2044, 0x2004, 0x2000},  // 20 D
    {0x2166, 0x2146, 0x2106, 0x2100},  // 21 F
    {0x2267, 0x2247, 0x2207, 0x2200},  // 22 G
    {0x2368, 0x2348, 0x2308, 0x2300},  // 23 H
    {0x246A, 0x244A, 0x240A, 0x2400},  // 24 J
    {0x256B, 0x254B, 0x250B, 0x2500},  // 25 K
    {0x266C, 0x264C, 0x260C, 0x2600},  // 26 L
    {0x273B, 0x273A, kNo, kNo},        // 27 ; :
    {0x2827, 0x2822, kNo, kNo},        // 28 ' "
    {0x2960, 0x297E, kNo, kNo},        // 29 ` ~
    {kNo, kNo, kNo, kNo},              // 2A left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, kNo},     // 2B \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // 2C Z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},  // 2D X
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},  // 2E C
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},  // 2F V
    {0x3062, 0x3042, 0x3002, 0x3000},  // 30 B
    {0x316E, 0x314E, 0x310E, 0x3100},  // 31 N
    {0x326D, 0x324D, 0x320D, 0x3200},  // 32 M
    {0x332C, 0x333C, kNo, kNo},        // 33 , <
    {0x342E, 0x343E, kNo, kNo},        // 34 . >
    {0x352F, 0x353F, kNo, kNo},        // 35 / ?
    {kNo, kNo, kNo, kNo},              // 36 right Shift
    {0x372A, 0x372A, kNo, kNo},        // 37 keypad *
    {kNo, kNo, kNo, kNo},              // 38 Alt
    {0x3920, 0x3920, 0x3920, 0x3920},  // 39 space
    {kNo, kNo, kNo, kNo},              // 3A CapsLock
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // 3B F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // 3C F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // 3D F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // 3E F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // 3F F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // 40 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // 41 F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // 42 F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // 43 F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // 44 F10
    {kNo, kNo, kNo, kNo},              // 45 NumLock
    {kNo, kNo, kNo, kNo},              // 46 ScrollLock
    {0x4700, 0x4737, 0x7700, kNo},     // 47 Home 7
    {0x4800, 0x4838, kNo, kNo},        // 48 Up 8
    {0x4900, 0x4939, 0x8400, kNo},     // 49 PgUp 9
    {0x4A2D, 0x4A2D, kNo, kNo},        // 4A keypad -
    {0x4B00, 0x4B34, 0x7300, kNo},     // 4B Left 4
    {kNo, 0x4C35, kNo, kNo},           // 4C keypad 5
    {0x4D00, 0x4D36, 0x7400, kNo},     // 4D Right 6
    {0x4E2B, 0x4E2B, kNo, kNo},        // 4E keypad +
    {0x4F00, 0x4F31, 0x7500, kNo},     // 4F End 1
    {0x5000, 0x5032, kNo, kNo},        // 50 Down 2
    {0x5100, 0x5133, 0x7600, kNo},     // 51 PgDn 3
    {0x5200, 0x5230, kNo, kNo},        // 52 Ins 0
    {0x5300, 0x532E, kNo, kNo},        // 53 Del .
    {kNo, kNo, kNo, kNo},              // 54
    {kNo, kNo, kNo, kNo},              // 55
    {0x565C, 0x567C, kNo, kNo},        // 56 the 102-key keyboard's extra \ |
    {kNo, kNo, kNo, kNo},              // 57 F11
    {kNo, kNo, kNo, kNo},              // 58 F12
}};

// The grey keys, by scan code. Shift does not change them, and what they give with Alt (and
// grey "/" with Ctrl) only the extended read returns.
struct GreyKey {
  uint8_t scan;
  KeyCodes codes;
};
constexpr GreyKey kGreyKeys[] = {
    {0x1C, {0x1C0D, 0x1C0D, 0x1C0A, kNo}},  // grey Enter
    {0x35, {0x352F, 0x352F, kNo, kNo}},     // grey /
    {0x47, {0x4700, 0x4700, 0x7700, kNo}},  // Home
    {0x48, {0x4800, 0x4800, kNo, kNo}},     // Up
    {0x49, {0x4900, 0x4900, 0x8400, kNo}},  // PgUp
    {0x4B, {0x4B00, 0x4B00, 0x7300, kNo}},  // Left
    {0x4D, {0x4D00, 0x4D00, 0x7400, kNo}},  // Right
    {0x4F, {0x4F00, 0x4F00, 0x7500, kNo}},  // End
    {0x50, {0x5000, 0x5000, kNo, kNo}},     // Down
    {0x51, {0x5100, 0x5100, 0x7600, kNo}},  // PgDn
    {0x52, {0x5200, 0x5200, kNo, kNo}},     // Ins
    {0x53, {0x5300, 0x5300, kNo, kNo}},     // Del
};

// The keypad's digit keys as NumLock would make them: 7 8 9 - 4 5 6 + 1 2 3 0.
constexpr uint8_t kFirstKeypadKey = 0x47;
constexpr int8_t kKeypadDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};

const KeyCodes* codes_of(PcKey key) {
  if (key.grey) {
    for (const GreyKey& g : kGreyKeys) {
      if (g.scan == key.scan) return &g.codes;
    }
    return nullptr;
  }
  return key.scan < kKeys.size() ? &kKeys[key.scan] : nullptr;
}

uint16_t code_for(const KeyCodes& k, Modifier mod) {
  switch (mod) {
    case Modifier::Shift:
      return k.shift;
    case Modifier::Ctrl:
      return k.ctrl;
    case Modifier::Alt:
      return k.alt;
    case Modifier::None:
      break;
  }
  return k.normal;
}

KeyStroke stroke(uint16_t code) {
  return KeyStroke{static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)};
}

}  // namespace

std::optional<KeyStroke> bios_key(PcKey key, Modifier mod) {
  const KeyCodes* codes = codes_of(key);
  if (codes == nullptr) return std::nullopt;
  const uint16_t code = code_for(*codes, mod);
  if (code == kNo) return std::nullopt;
  return stroke(code);
}

std::optional<uint8_t> keypad_digit(PcKey key) {
  if (key.grey || key.scan < kFirstKeypadKey) return std::nullopt;
  const size_t i = key.scan - kFirstKeypadKey;
  if (i >= std::size(kKeypadDigits) || kKeypadDigits[i] < 0) return std::nullopt;
  return static_cast<uint8_t>(kKeypadDigits[i]);
}

std::optional<KeyStroke> bios_key_for_char(unsigned char c) {
  if (c < 32 || c > 126) return std::nullopt;
  // Searching in scan code order makes the main block's keys win over the keypad's.
  for (const KeyCodes& k : kKeys) {
    for (uint16_t code : {k.normal, k.shift}) {
      if ((code & 0xFF) == c) return stroke(code);
    }
  }
  return std::nullopt;
}

}  // namespace kervo
