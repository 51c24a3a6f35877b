#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pc/bios_keys.h"

namespace kervo {

class Machine;

// The PC key at SDL's scan code: the grey cursor keys, grey Enter and grey "/" as grey keys,
// apart from the keypad's; scan code 0 for modifiers and keys without one.
PcKey pc_key(SDL_Scancode key);

// Desktop keys as the keyboard BIOS reports them. A printable character comes from the text the
// desktop's layout makes of the key, with that key's scan code; every other key, and any key
// with Ctrl or Alt, comes from the key itself. Letting go of Alt ends an Alt+number entry.
class SdlKeyboard {
 public:
  void key_down(Machine& m, const SDL_Keysym& key);
  void key_up(Machine& m, const SDL_Keysym& key);
  void text(Machine& m, const char* utf8);
  // Called once the events waiting have been taken: hands on a key held back to see whether
  // text followed it.
  void settle(Machine& m);

 private:
  uint8_t last_scan_ = 0;
  // Whether the text of the last key pressed types, or that key has already been reported.
  bool text_types_ = true;
  // Right Alt is AltGr in many layouts: until its text shows which it was, the key waits.
  bool holding_ = false;
  PcKey held_{0};
  Modifier held_mod_ = Modifier::None;
  SDL_Keycode held_key_ = SDLK_UNKNOWN;
};

}  // namespace kervo
