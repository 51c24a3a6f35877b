#include "host/sdl/mouse.h"

#include <cstring>

namespace kervo {

namespace {

int driver_bit(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// On X11 a press already holds the pointer for the window until the release, and SDL reports a
// release outside at the edge where the pointer left; capturing there too would only add round
// trips to the display between a click and its picture.
bool press_holds_pointer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

}  // namespace

void SdlMouse::button(Machine& m, uint8_t sdl_button, bool pressed, int x, int y) {
  const int bit = driver_bit(sdl_button);
  if (bit == 0) return;
  if (mouse_.button(m, bit, pressed, x, y)) capture();
}

void SdlMouse::focus_lost(Machine& m) {
  if (mouse_.focus_lost(m)) capture();
}

// Held buttons keep the mouse, so that a release outside the window still ends the click.
void SdlMouse::capture() {
  if (!press_holds_pointer()) SDL_CaptureMouse(mouse_.held() != 0 ? SDL_TRUE : SDL_FALSE);
}

}  // namespace kervo
