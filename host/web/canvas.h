#pragma once

#include <cstdint>

namespace kervo {

// A 0xAARRGGBB word as the word whose bytes in memory are the canvas's R, G, B, A.
constexpr uint32_t canvas_pixel(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace kervo
