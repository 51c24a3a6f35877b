#pragma once

namespace kervo {

// With no display to be found SDL falls back to its offscreen or dummy video driver, and the
// program would run on unseen. Those drivers are for tests: unless SDL_VIDEODRIVER names the
// drivers to use, this leaves them out of SDL's choice, and Wayland too where it cannot connect
// (its library would say so on standard error). True when it made the choice; call it before
// SDL's video starts.
bool choose_video_drivers();

}  // namespace kervo
