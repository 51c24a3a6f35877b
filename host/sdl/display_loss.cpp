#include "host/sdl/display_loss.h"

#include <SDL.h>

#include <cstring>

#include "platform/pc/machine.h"

namespace kervo {

namespace {

// Xlib's types, spelt without its headers: SDL has the library loaded already.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

IoErrorHandler xlib_handler = nullptr;

int on_display_lost(void* display) {
  machine().files.remove_created();
  // Xlib's own handler says what happened and ends the process.
  return xlib_handler != nullptr ? xlib_handler(display) : 0;
}

}  // namespace

void remove_files_on_display_loss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return;
  auto set = reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  if (set != nullptr) xlib_handler = set(on_display_lost);
}

}  // namespace kervo
