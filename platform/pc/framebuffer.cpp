/*
 * Fills clipped rectangles and clears the picture, adding the area written to the changed area
 * that the next frame takes.
 */
#include "platform/pc/framebuffer.h"

#include <cstring>

namespace kervo {

void Framebuffer::fill(const Rect& r, int value) {
  Rect c = intersect(r, screen_rect());
  if (c.empty()) return;
  for (int y = c.top; y <= c.bottom; ++y) {
    std::memset(&pixels_[index(c.left, y)], value & 0x0F, static_cast<size_t>(c.width()));
  }
  touch(c);
}

void Framebuffer::clear() {
  pixels_.fill(0);
  touch(screen_rect());
}

}  // namespace kervo
