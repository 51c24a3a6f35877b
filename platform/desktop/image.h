#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace kervo {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB
};

// The piece crop of an image, each pixel made a scale x scale block.
Image enlarge(const Image& from, const Rect& crop, int scale);

}  // namespace kervo
