#pragma once

#include <string_view>

#include "msh/imported.h"

namespace kervo::msh {

struct XcursorChoice {
  // Without a 16 x 16 image, reduce the smallest larger one to 16 x 16.
  bool resize = false;
  // The brightness, in percent, from which an opaque pixel is white rather than black.
  int threshold = 50;
};

// The file begins with "Xcur", as Xcursor files do.
bool looks_like_xcursor(std::string_view bytes);

// The file's first 16 x 16 image: pixels under half opacity are transparent, the rest black or
// white by their brightness. Without such an image, an error that lists the sizes the file has.
Imported read_xcursor(std::string_view bytes, const XcursorChoice& choice);

}  // namespace kervo::msh
