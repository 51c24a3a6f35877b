#pragma once

#include <SDL.h>

namespace kervo {

// SDL asks the X server for XInput2's raw pointer events on the root window, for its relative
// mouse mode, which this program never uses: every move of the pointer anywhere on the screen
// would wake it once more and go through SDL's pump for nothing. This takes that request back.
// Does nothing on other video drivers or where XInput2 is not loaded.
void stop_raw_pointer_events(SDL_Window* window);

}  // namespace kervo
