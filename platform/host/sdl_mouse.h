#pragma once

#include <SDL.h>

namespace kervo {

class Machine;

// The desktop mouse as the machine's mouse driver sees it: every press and release in order,
// where it happened, in screen pixels.
class SdlMouse {
 public:
  void moved(Machine& m, int x, int y);
  // SDL's button at screen pixel (x, y).
  void button(Machine& m, uint8_t sdl_button, bool pressed, int x, int y);
  // A window without focus gets no releases, so the buttons held are let go.
  void focus_lost(Machine& m);
  // The last change pressed a button, and the host has not yet waited for a second button
  // pressed together with it.
  bool pressing() const { return pressing_; }
  void waited_for_companions() { pressing_ = false; }

 private:
  void report(Machine& m, int held);

  int held_ = 0;
  bool pressing_ = false;
  int x_ = -1, y_ = -1;
};

}  // namespace kervo
