#pragma once

namespace kervo {

// Where the 640 x 480 picture stands in a window of a given size: at the largest whole-number
// scale that fits (at least 1, so square pixels always), centred on black.
struct Placement {
  int scale = 1;
  int left = 0;  // the window position of the picture's top-left pixel
  int top = 0;

  static Placement in(int width, int height);
  // The screen pixel under a window position, clamped to the screen.
  int screen_x(int window_x) const;
  int screen_y(int window_y) const;
};

}  // namespace kervo
