#pragma once

#include <string_view>

#include "platform/pc/bios_keys.h"

namespace kervo {

// The PC key at a DOM KeyboardEvent's `code`, the key's place on the keyboard whatever the
// layout: the grey cursor keys, grey Enter and grey "/" as grey keys, apart from the keypad's;
// scan code 0 for modifiers and keys without one.
PcKey web_pc_key(std::string_view code);

// The modifiers of a DOM key event as the page hands them on.
namespace dom_mod {
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8, kAltGraph = 16, kMeta = 32;
}

// A DOM key event, queued as the keyboard BIOS takes it (see key_press): the key with Ctrl or
// Alt or without a printable code as a keystroke, a printable character as the text `key` the
// layout makes of it, AltGr's characters as text, letting go of Alt as the end of an Alt+number
// entry. Returns whether the key is the program's, so that the page keeps it from the browser's
// own shortcuts: every key the BIOS reports, and Alt; keys with the Meta key, and those the BIOS
// does not report (F11, F12, Ctrl+Up...), stay the browser's.
bool web_key(bool down, std::string_view code, std::string_view key, int mods);

}  // namespace kervo
