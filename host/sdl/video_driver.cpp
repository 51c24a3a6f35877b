#include "host/sdl/video_driver.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace kervo {

namespace {

// Wayland finds its display in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a whole path.
bool wayland_can_connect() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return std::getenv("XDG_RUNTIME_DIR") != nullptr || (display != nullptr && display[0] == '/');
}

}  // namespace

bool choose_video_drivers() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked != nullptr && asked[0] != '\0') return false;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view d = SDL_GetVideoDriver(i);
    if (d == "offscreen" || d == "dummy" || (d == "wayland" && !wayland_can_connect())) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += d;
  }
  // An empty list would mean SDL's own choice again.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
  return true;
}

}  // namespace kervo
