#include "host/placement.h"

#include <algorithm>

#include "platform/geometry.h"

namespace kervo {

namespace {

// Rounds towards minus infinity, so that positions left of or above the picture clamp to its
// first pixel rather than share it with the pixels inside.
int floor_div(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

Placement Placement::in(int width, int height) {
  Placement p;
  p.scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  p.left = (width - kScreenWidth * p.scale) / 2;
  p.top = (height - kScreenHeight * p.scale) / 2;
  return p;
}

int Placement::screen_x(int window_x) const {
  return std::clamp(floor_div(window_x - left, scale), 0, kScreenWidth - 1);
}

int Placement::screen_y(int window_y) const {
  return std::clamp(floor_div(window_y - top, scale), 0, kScreenHeight - 1);
}

}  // namespace kervo
