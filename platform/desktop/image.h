#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace kervo {

class Machine;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB
};

// The piece crop of an image, each pixel made a scale x scale block.
Image enlarge(const Image& from, const Rect& crop, int scale);

// The whole screen as it is shown, with or without the pointer.
Image screenshot(const Machine& m, bool with_pointer = true);

}  // namespace kervo
