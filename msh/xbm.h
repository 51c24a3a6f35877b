#pragma once

#include <string>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// The X bitmap pair that X11 cursor tools take (xsetroot -cursor, XCreatePixmapCursor). In the
// pointer bitmap a set bit is black (the cursor's foreground) and a clear one white; the mask
// holds the pixels shown. Black and white pixels are in the mask, transparent ones are not.
// XBM cannot invert, so inverted pixels are black: on the light screens pointers mostly cross,
// that is what inverting gives.
struct XbmPair {
  std::string pointer;
  std::string mask;
};
XbmPair xbm_pair(const Shape& shape, HotSpot hot, const std::string& pointer_path,
                 const std::string& mask_path);

// "arrow.xbm" -> "arrow_mask.xbm", "arrow" -> "arrow-mask".
std::string xbm_mask_path(const std::string& pointer_path);

// The C name an XBM file's defines and array take from its file name: "arrow_mask.xbm" ->
// "arrow_mask".
std::string xbm_name(const std::string& path);

}  // namespace kervo::msh
