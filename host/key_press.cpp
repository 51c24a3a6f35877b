#include "host/key_press.h"

namespace kervo {

namespace {

bool keypad_number(PcKey pc) {
  constexpr PcKey kKeypadPeriod{scan::kDel};
  return keypad_digit(pc).has_value() || pc == kKeypadPeriod;
}

}  // namespace

KeyPress key_press(PcKey pc, HeldModifiers held) {
  if (pc.scan == 0) return {KeyPress::Kind::Text, Modifier::None};
  if (held.alt || held.ctrl) {
    return {KeyPress::Kind::Keystroke, held.alt ? Modifier::Alt : Modifier::Ctrl};
  }
  // NumLock makes digits of the keypad's keys, as Shift does without it.
  bool shift = held.shift;
  if (held.num_lock && keypad_number(pc)) shift = !shift;
  const Modifier mod = shift ? Modifier::Shift : Modifier::None;
  const auto k = bios_key(pc, mod);
  return {!k || printable(k->ch) ? KeyPress::Kind::Text : KeyPress::Kind::Keystroke, mod};
}

}  // namespace kervo
