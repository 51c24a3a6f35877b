#pragma once

#include <SDL.h>

#include "host/host_mouse.h"

namespace kervo {

class Machine;

// The desktop mouse through SDL: its buttons as the driver's bits, and the mouse captured while
// a button is held where the desktop does not hold it already.
class SdlMouse {
 public:
  void moved(Machine& m, int x, int y) { mouse_.moved(m, x, y); }
  // SDL's button at screen pixel (x, y).
  void button(Machine& m, uint8_t sdl_button, bool pressed, int x, int y);
  void focus_lost(Machine& m);
  // The buttons as the host loop sees them, for its wait after a press.
  HostMouse& host_mouse() { return mouse_; }

 private:
  void capture();

  HostMouse mouse_;
};

}  // namespace kervo
