#pragma once

#include <cstdint>

#include "platform/pointer_shape.h"

// The 16 x 16 pixel grid: the editor's document, held only as pixels on the screen.
constexpr int GRIDX = 200;  // left and top of the frame
constexpr int GRIDY = 150;
constexpr int CELL = 15;  // line to line
constexpr int CELLS = 16;

// The paint colour: what a click fills a cell with (0, 63, 62 or 5).
extern int8_t color;

// Draws the empty grid (every cell the transparent grey, the lines between), then shows the
// pointer.
void drawgrid();
// Paints the cell under the release point (xmouse, ymouse), if it is inside one.
void paintcell();
// Paints every cell with the shape's pixel there, as a click paints it; the paint colour and
// the click position are left as they were.
void paintshape(const kervo::Shape& shape);
// The pixel that stands for cell (r, c).
inline int cellx(int c) {
  return GRIDX + 7 + CELL * c;
}
inline int celly(int r) {
  return GRIDY + 7 + CELL * r;
}
