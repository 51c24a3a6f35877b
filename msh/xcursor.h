#pragma once

#include <cstdint>
#include <string>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// An Xcursor file: the header, a table of contents of one entry and one 16 x 16 image chunk of
// premultiplied ARGB with the hot spot. Xcursor cannot invert the screen, so inverted pixels
// are opaque in the invert colour (0xRRGGBB).
std::string xcursor_file(const Shape& shape, HotSpot hot, uint32_t invert_colour);

}  // namespace kervo::msh
