#include "host/host_mouse.h"

#include "platform/pc/machine.h"

namespace kervo {

void HostMouse::moved(Machine& m, int x, int y) {
  // At 2x and more several window positions fall on one screen pixel.
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  m.mouse.host_move(x, y);
}

bool HostMouse::buttons(Machine& m, int held, int x, int y) {
  x_ = x;
  y_ = y;
  if (held == held_) return false;
  const bool hand_changed = held_ == 0 || held == 0;
  pressing_ = (held & ~held_) != 0;
  held_ = held;
  m.mouse.host_buttons(held, x_, y_);
  return hand_changed;
}

}  // namespace kervo
