#pragma once

#include <string>

#include "msh/screen_palette.h"
#include "platform/desktop/png.h"
#include "platform/pointer_shape.h"

namespace kervo::msh {

// The preview picture (see preview_layout.h), drawn on an emulated PC of its own: the
// backgrounds with the graphics calls, the pointer installed through the driver and composed
// by the driver's rule, all shown in the palette given. False, with the reason, when the
// editor's screen could not be had.
bool render_preview(const Shape& shape, HotSpot hot, int scale, ScreenPalette palette, Image* out,
                    std::string* reason);

}  // namespace kervo::msh
