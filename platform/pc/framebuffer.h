#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace kervo {

// The 640 x 480 picture as 4-bit pixel values. It remembers the area drawn since the host last
// took it, so that a frame only pushes what changed.
class Framebuffer {
 public:
  Framebuffer() { clear(); }

  uint8_t get(int x, int y) const { return pixels_[index(x, y)]; }
  // Writes the low four bits; (x, y) must be on the screen.
  void set(int x, int y, int value) {
    pixels_[index(x, y)] = static_cast<uint8_t>(value & 0x0F);
    touch({x, y, x, y});
  }
  void fill(const Rect& r, int value);
  void clear();

  const uint8_t* row(int y) const { return &pixels_[index(0, y)]; }
  uint8_t* mutable_row(int y) { return &pixels_[index(0, y)]; }

  void touch(const Rect& r) { changed_ = unite(changed_, r); }
  Rect take_changed() {
    Rect r = changed_;
    changed_ = {};
    return r;
  }

 private:
  static int index(int x, int y) { return y * kScreenWidth + x; }
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  Rect changed_;
};

}  // namespace kervo
