#include "platform/host/sdl_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace kervo {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    x11_connection_ = ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
}

bool EventWait::until_event(int timeout_ms) const {
  // Pumping empties Xlib's own queue, so that what is still to come can only be on the socket.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  if (x11_connection_ < 0) return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0;
  pollfd connection{x11_connection_, POLLIN, 0};
  if (poll(&connection, 1, timeout_ms) <= 0) return false;
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace kervo
