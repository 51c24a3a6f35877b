#pragma once

#include "platform/pc/bios_keys.h"

namespace kervo {

// The modifiers and lock held as a desktop key goes down.
struct HeldModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

// How a desktop key reaches the keyboard BIOS, whichever host it comes through. Any key with Ctrl
// or Alt, and every key whose BIOS code is no printable character, is a keystroke of the key
// itself under the modifier that decides its code. A printable character, and whatever a key
// the BIOS does not know makes, types as the text the desktop's layout makes of the key, with
// the key's scan code, so that any layout types what its keys show.
struct KeyPress {
  enum class Kind { Text, Keystroke } kind;
  Modifier mod;
};
KeyPress key_press(PcKey pc, HeldModifiers held);

constexpr bool printable(unsigned c) {
  return c >= 32 && c <= 126;
}

}  // namespace kervo
