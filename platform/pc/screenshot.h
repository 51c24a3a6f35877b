#pragma once

#include "platform/desktop/image.h"

namespace kervo {

class Machine;

// The whole screen as it is shown, with or without the pointer.
Image screenshot(const Machine& m, bool with_pointer = true);

}  // namespace kervo
