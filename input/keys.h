#pragma once

#include <cstdint>

// Key codes: the character code when the keyboard reports one (1..255), else 300 plus the scan
// code. Clicks share 1..7 with Ctrl+A..Ctrl+G; xmouse is -1 after a key.
constexpr int16_t K_LEFT_CLICK = 1;
constexpr int16_t K_RIGHT_CLICK = 2;
constexpr int16_t K_BACKSPACE = 8;
constexpr int16_t K_TAB = 9;
constexpr int16_t K_ENTER = 13;
constexpr int16_t K_ESC = 27;
constexpr int16_t K_SPACE = 32;
constexpr int16_t K_EXTENDED = 300;
constexpr int16_t K_ALT_E = 318;
constexpr int16_t K_ALT_F = 333;
constexpr int16_t K_ALT_X = 345;
constexpr int16_t K_UP = 372;
constexpr int16_t K_DOWN = 380;
