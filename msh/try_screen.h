#pragma once

#include <string>

#include "msh/screen_palette.h"
#include "platform/pointer_shape.h"

namespace kervo::msh {

// Where the test screen's parts are, for the tests.
constexpr int kBandWidth = 40;     // colour c fills columns 40c to 40c + 39
constexpr int kBandsBottom = 239;  // from the top row to this one
constexpr int kPanelLeft = 40, kPanelTop = 280, kPanelRight = 600, kPanelBottom = 440;

// Tries the pointer on the current machine: the test screen in the palette given, the shape
// installed through the driver's function 9 and shown in the middle, until Esc (status 0).
// Closing the window ends the process through the host.
int try_pointer(const Shape& shape, HotSpot hot, ScreenPalette palette, const std::string& name);

}  // namespace kervo::msh
