#include "host/sdl/keyboard.h"

#include <cctype>

#include "host/key_press.h"
#include "platform/pc/bios_keys.h"
#include "platform/pc/machine.h"

namespace kervo {

namespace {

// Whether the text is the key's own character rather than one AltGr gives it: the layout's
// character for the key or, for keys whose key codes are no characters (the keypad's), the one
// the BIOS gives the key with or without Shift.
bool keys_own_text(const char* utf8, SDL_Keycode sym, PcKey pc) {
  const auto c = static_cast<unsigned char>(utf8[0]);
  if (!printable(c) || utf8[1] != '\0') return false;
  if (sym >= 0 && sym < 128) return std::tolower(c) == std::tolower(static_cast<int>(sym));
  for (Modifier mod : {Modifier::None, Modifier::Shift}) {
    const auto k = bios_key(pc, mod);
    if (k && k->ch == c) return true;
  }
  return false;
}

}  // namespace

void SdlKeyboard::key_down(Machine& m, const SDL_Keysym& key) {
  settle(m);
  const PcKey pc = pc_key(key.scancode);
  last_scan_ = pc.scan;
  const uint16_t mod = key.mod;
  const KeyPress press = key_press(pc, {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                                        (mod & KMOD_ALT) != 0, (mod & KMOD_NUM) != 0});
  // Any other keystroke is the press's only one, whatever text may follow.
  text_types_ = press.kind == KeyPress::Kind::Text;
  if (text_types_) return;
  if (press.mod == Modifier::Alt || press.mod == Modifier::Ctrl) {
    held_ = pc;
    held_mod_ = press.mod;
    holding_ = (mod & KMOD_RALT) != 0 && (mod & KMOD_LALT) == 0;
    held_key_ = key.sym;
    if (!holding_) m.keyboard.host_press(held_, held_mod_);
    return;
  }
  m.keyboard.host_press(pc, press.mod);
}

void SdlKeyboard::key_up(Machine& m, const SDL_Keysym& key) {
  const bool alt = key.scancode == SDL_SCANCODE_LALT || key.scancode == SDL_SCANCODE_RALT;
  // The state after the release: with the other Alt still down, Alt is still held.
  if (!alt || (key.mod & KMOD_ALT) != 0) return;
  settle(m);
  m.keyboard.host_alt_released();
}

void SdlKeyboard::text(Machine& m, const char* utf8) {
  if (holding_) {
    holding_ = false;
    if (keys_own_text(utf8, held_key_, held_)) {
      m.keyboard.host_press(held_, held_mod_);
      return;
    }
    text_types_ = true;  // AltGr's character
  }
  if (!text_types_) return;
  // Bytes of characters beyond ASCII are all above 127, so they drop out here.
  for (const char* p = utf8; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (printable(c)) m.keyboard.host_type({c, last_scan_});
  }
}

void SdlKeyboard::settle(Machine& m) {
  if (!holding_) return;
  holding_ = false;
  m.keyboard.host_press(held_, held_mod_);
}

}  // namespace kervo
