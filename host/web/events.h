#pragma once

#include <deque>

#include "platform/pc/bios_keys.h"

namespace kervo {

// What the page's DOM handlers hand the browser host. The handlers only queue these (through the
// functions the module exports to the page) and wake the waiting program; the host takes them
// into the machine at its next poll, as the desktop window takes SDL's events.
struct WebEvent {
  enum class Kind { Pointer, Keystroke, Text, AltReleased, FocusLost } kind;
  int x = 0, y = 0, buttons = 0;  // Pointer: screen pixel and the driver's button mask
  PcKey key{0};                   // Keystroke
  Modifier mod = Modifier::None;  // Keystroke
  KeyStroke typed{0, 0};          // Text
};

// The events queued since the host last took them.
std::deque<WebEvent>& web_events();

}  // namespace kervo
