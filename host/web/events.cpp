#include "host/web/events.h"

#include <emscripten.h>

#include "host/web/keyboard.h"

namespace kervo {

std::deque<WebEvent>& web_events() {
  static std::deque<WebEvent> events;
  return events;
}

}  // namespace kervo

// What the page's handlers call. Each only queues; the page then wakes the program.
extern "C" {

// The pointer at screen pixel (x, y) (the page maps the canvas's scale back) with the buttons
// held, as the DOM's `buttons` gives them: 1 left, 2 right, 4 middle, the driver's own bits.
EMSCRIPTEN_KEEPALIVE void kervo_web_pointer(int x, int y, int buttons) {
  kervo::web_events().push_back(
      {.kind = kervo::WebEvent::Kind::Pointer, .x = x, .y = y, .buttons = buttons});
}

// A key going down or up; whether the page keeps it from the browser (see web_key).
EMSCRIPTEN_KEEPALIVE int kervo_web_key(int down, const char* code, const char* key, int mods) {
  return kervo::web_key(down != 0, code, key, mods) ? 1 : 0;
}

// The page lost the focus, or the browser took the pointer away: the buttons are let go.
EMSCRIPTEN_KEEPALIVE void kervo_web_blur() {
  kervo::web_events().push_back({.kind = kervo::WebEvent::Kind::FocusLost});
}

}  // extern "C"
