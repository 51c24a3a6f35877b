#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/png.h"
#include "platform/pointer_shape.h"

namespace kervo::msh {

// A shape as a 16 x 16 picture: black and white opaque, transparent with alpha 0, inverted
// pixels opaque in the invert colour (0xRRGGBB).
Image shape_to_rgba(const Shape& shape, uint32_t invert_colour);

// "RRGGBB", as messages and the options write colours.
std::string rgb_hex(uint32_t rgb);

struct FromRgba {
  std::optional<Shape> shape;
  std::string error;  // which pixel is the first that is none of the four, when no shape
};

// The other way: only 16 x 16 pictures of exactly those four kinds of pixel.
FromRgba rgba_to_shape(const Image& picture, uint32_t invert_colour);

}  // namespace kervo::msh
