#pragma once

#include <SDL.h>

namespace kervo {

// Sleeping until the window's next event. On X11 it sleeps on the server connection itself,
// which costs half the CPU per event that SDL_WaitEventTimeout does: continuous pointer motion
// brings hundreds of events a second.
class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  // Until an event waits in SDL's queue (left there) or timeout_ms have passed, or a signal
  // came; whether an event waits.
  bool until_event(int timeout_ms);
  // Takes what the display has sent into SDL's queue. On X11 a program that polls flat out
  // skips SDL's pump, half a dozen calls into the kernel, while nothing has come since the last
  // one and nothing was done since that talks to the display.
  void pump();
  // Something talked to the display (a frame shown, an event handled): Xlib may have read
  // events on the way, or hold requests unsent, so the next pump does pump.
  void touched() { touched_ = true; }

 private:
  bool news() const;

  void* x11_display_ = nullptr;
  int x11_connection_ = -1;
  bool touched_ = true;
};

}  // namespace kervo
