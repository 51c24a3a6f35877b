#include "platform/host/sdl_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace kervo {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    x11_display_ = info.info.x11.display;
    x11_connection_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool EventWait::until_event(int timeout_ms) {
  // What Xlib holds, requests unsent or events read on the way, goes out or in first: after that,
  // what is still to come from the display can only be on the socket. What SDL takes from
  // elsewhere (an input method over D-Bus) only its pump reads, so it pumps now and then anyway.
  if (touched_ || queued() || std::chrono::steady_clock::now() - pumped_ >= kPumpAnyway) pump_now();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  if (x11_connection_ < 0) return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0;
  pollfd connection{x11_connection_, POLLIN, 0};
  const int ready = poll(&connection, 1, timeout_ms);
  if (ready == 0) looked();
  if (ready <= 0) return false;
  pump_now();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void EventWait::pump() {
  if (touched_ || queued() || news()) pump_now();
}

void EventWait::pump_now() {
  touched_ = false;
  SDL_PumpEvents();
  looked();
  pumped_ = looked_;
}

void EventWait::looked() {
  looked_ = std::chrono::steady_clock::now();
}

bool EventWait::queued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  return x11_display_ == nullptr || QLength(static_cast<Display*>(x11_display_)) > 0;
#else
  return true;
#endif
}

bool EventWait::news() {
  if (std::chrono::steady_clock::now() - looked_ < kLook) return false;
  pollfd connection{x11_connection_, POLLIN, 0};
  if (poll(&connection, 1, 0) != 0) return true;
  looked();
  return false;
}

}  // namespace kervo
