#include "host/web/keyboard.h"

#include "host/key_press.h"
#include "host/web/events.h"

namespace kervo {

namespace {

bool is_alt(std::string_view code) {
  return code == "AltLeft" || code == "AltRight";
}

// The character `key` names when it names one printable character ("a", "!", " "), else 0
// ("Enter", "Dead", a character beyond ASCII).
unsigned char typed_char(std::string_view key) {
  if (key.size() != 1) return 0;
  const auto c = static_cast<unsigned char>(key[0]);
  return printable(c) ? c : 0;
}

void queue(const WebEvent& e) {
  web_events().push_back(e);
}

}  // namespace

bool web_key(bool down, std::string_view code, std::string_view key, int mods) {
  if (is_alt(code)) {
    // The state after the release: with the other Alt still down, Alt is still held.
    if (!down && (mods & dom_mod::kAlt) == 0) queue({.kind = WebEvent::Kind::AltReleased});
    return true;
  }
  if ((mods & dom_mod::kMeta) != 0) return false;
  const PcKey pc = web_pc_key(code);
  if (!down) return pc.scan != 0;
  const unsigned char c = typed_char(key);
  // AltGr types the layout's character; on some systems it comes as Ctrl and Alt as well.
  if ((mods & dom_mod::kAltGraph) != 0 && c != 0) {
    queue({.kind = WebEvent::Kind::Text, .typed = {c, pc.scan}});
    return true;
  }
  const KeyPress press =
      key_press(pc, {(mods & dom_mod::kShift) != 0, (mods & dom_mod::kCtrl) != 0,
                     (mods & dom_mod::kAlt) != 0, (mods & dom_mod::kNumLock) != 0});
  if (press.kind == KeyPress::Kind::Keystroke) {
    queue({.kind = WebEvent::Kind::Keystroke, .key = pc, .mod = press.mod});
    // What the BIOS does not report (F11, F12, Ctrl+Up...) stays the browser's.
    return bios_key(pc, press.mod).has_value() ||
           (press.mod == Modifier::Alt && keypad_digit(pc).has_value());
  }
  if (c != 0) {
    queue({.kind = WebEvent::Kind::Text, .typed = {c, pc.scan}});
    return true;
  }
  return bios_key(pc, press.mod).has_value();
}

}  // namespace kervo
