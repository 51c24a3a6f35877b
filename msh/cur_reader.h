#pragma once

#include <string_view>

#include "msh/imported.h"

namespace kervo::msh {

// The file begins as a Windows cursor does: a reserved 0, then type 2.
bool looks_like_cur(std::string_view bytes);

// A Windows cursor's 16 x 16 image of 1 bit a pixel, whose AND and XOR masks are the driver's
// screen and cursor masks, and its hot spot. Any other image is an error naming its size.
Imported read_cur(std::string_view bytes);

}  // namespace kervo::msh
