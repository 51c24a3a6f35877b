#include "platform/host/sdl_mouse.h"

#include <cstring>

#include "platform/machine.h"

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

void SdlMouse::moved(Machine& m, int x, int y) {
  // At 2x and more several window positions fall on one screen pixel.
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  m.mouse.host_move(x, y);
}

void SdlMouse::button(Machine& m, uint8_t sdl_button, bool pressed, int x, int y) {
  const int bit = driver_bit(sdl_button);
  if (bit == 0) return;
  x_ = x;
  y_ = y;
  report(m, pressed ? held_ | bit : held_ & ~bit);
}

void SdlMouse::focus_lost(Machine& m) {
  report(m, 0);
}

void SdlMouse::report(Machine& m, int held) {
  if (held == held_) return;
  // Held buttons keep the mouse, so that a release outside the window still ends the click.
  if ((held_ == 0 || held == 0) && !press_holds_pointer())
    SDL_CaptureMouse(held != 0 ? SDL_TRUE : SDL_FALSE);
  pressing_ = (held & ~held_) != 0;
  held_ = held;
  m.mouse.host_buttons(held, x_, y_);
}

}  // namespace kervo
