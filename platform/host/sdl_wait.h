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
  bool until_event(int timeout_ms) const;

 private:
  int x11_connection_ = -1;
};

}  // namespace kervo
