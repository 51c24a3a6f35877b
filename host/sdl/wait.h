#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>

namespace kervo {

class SdlX11;

// Sleeping until the window's next event. On X11 it sleeps on the server connection itself,
// which costs half the CPU per event that SDL_WaitEventTimeout does: continuous pointer motion
// brings hundreds of events a second. The motion it hands to `moved` itself; it asks SDL to
// pump, half a dozen calls into the kernel each time, only where something else may have come.
class EventWait {
 public:
  // x11 is nullptr on other video drivers; moved takes window pixels.
  EventWait(SdlX11* x11, std::function<void(int x, int y)> moved);
  // Until input came (pointer motion handed on, or an event waiting in SDL's queue, left there)
  // or timeout_ms have passed, or a signal came; whether input came.
  bool until_event(int timeout_ms);
  // Takes what the display has sent. On X11 a program that polls flat out skips SDL's pump
  // while nothing has come since the last look and nothing was done since that talks to the
  // display; it looks at the connection at most once in kLook.
  void pump();
  // Something talked to the display (a window or pointer request, an event that makes one):
  // Xlib may hold requests unsent, so the next pump does pump.
  void touched() { touched_ = true; }

 private:
  static constexpr std::chrono::microseconds kLook{100};
  // What SDL reads elsewhere than the connection (an input method over D-Bus) waits no longer.
  static constexpr std::chrono::milliseconds kPumpAnyway{50};

  // Whether the connection has something to read; a look at it in the last kLook counts.
  bool news();
  // Reads the connection and hands on the motion at the head of Xlib's queue; SDL pumps for
  // anything after it. Whether motion came.
  bool take();
  // SDL's pump, now.
  void pump_now();
  void looked();

  SdlX11* x11_;
  std::function<void(int, int)> moved_;
  bool touched_ = true;
  // When a pump or a wait last found nothing more to read on the connection; the last pump.
  std::chrono::steady_clock::time_point looked_{};
  std::chrono::steady_clock::time_point pumped_{};
};

}  // namespace kervo
