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
  // Pumping empties Xlib's own queue, so that what is still to come can only be on the socket.
  touched_ = false;
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  if (x11_connection_ < 0) return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0;
  pollfd connection{x11_connection_, POLLIN, 0};
  if (poll(&connection, 1, timeout_ms) <= 0) return false;
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void EventWait::pump() {
  if (touched_ || news()) SDL_PumpEvents();
  touched_ = false;
}

bool EventWait::news() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11_display_ == nullptr) return true;
  if (QLength(static_cast<Display*>(x11_display_)) > 0) return true;
  pollfd connection{x11_connection_, POLLIN, 0};
  return poll(&connection, 1, 0) != 0;
#else
  return true;
#endif
}

}  // namespace kervo
