#include "platform/host/sdl_raw_motion.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XInput2.h>
#endif

namespace kervo {

void stop_raw_pointer_events(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // SDL has the library loaded already where it uses XInput2.
  void* xi = SDL_LoadObject("libXi.so.6");
  if (xi == nullptr) return;
  using SelectEvents = int (*)(Display*, ::Window, XIEventMask*, int);
  auto select = reinterpret_cast<SelectEvents>(SDL_LoadFunction(xi, "XISelectEvents"));
  if (select == nullptr) return;
  // An empty mask clears what was selected for the master devices; the next pump sends it.
  XIEventMask none{XIAllMasterDevices, 0, nullptr};
  Display* display = info.info.x11.display;
  select(display, DefaultRootWindow(display), &none, 1);
#else
  (void)window;
#endif
}

}  // namespace kervo
