#pragma once

#include <SDL.h>

#include <chrono>

namespace kervo {

// Sleeping until the window's next event. On X11 it sleeps on the server connection itself,
// which costs half the CPU per event that SDL_WaitEventTimeout does: continuous pointer motion
// brings hundreds of events a second. And it asks SDL to pump, half a dozen calls into the kernel
// each time, only where something may have come.
class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  // Until an event waits in SDL's queue (left there) or timeout_ms have passed, or a signal
  // came; whether an event waits.
  bool until_event(int timeout_ms);
  // Takes what the display has sent into SDL's queue. On X11 a program that polls flat out
  // skips SDL's pump while nothing has come since the last look and nothing was done since that
  // talks to the display; it looks at the connection at most once in kLook.
  void pump();
  // Something talked to the display (a window or pointer request, an event that makes one):
  // Xlib may hold requests unsent, so the next pump does pump.
  void touched() { touched_ = true; }

 private:
  static constexpr std::chrono::microseconds kLook{100};
  // What SDL reads elsewhere than the connection (an input method over D-Bus) waits no longer.
  static constexpr std::chrono::milliseconds kPumpAnyway{50};

  // Xlib holds events it read on the way (a frame's XSync does), or this is no X11 display.
  bool queued() const;
  // Whether the connection has something to read; a look at it in the last kLook counts.
  bool news();
  void pump_now();
  void looked();

  void* x11_display_ = nullptr;
  int x11_connection_ = -1;
  bool touched_ = true;
  // When a pump or a wait last found nothing more to read on the connection; the last pump.
  std::chrono::steady_clock::time_point looked_{};
  std::chrono::steady_clock::time_point pumped_{};
};

}  // namespace kervo
