#include "editor/grid.h"

#include "input/input.h"
#include "platform/graphics.h"

int8_t color = 0;

void drawgrid() {
  setfillstyle(SOLID_FILL, 62);
  bar(GRIDX, GRIDY, GRIDX + CELL * CELLS, GRIDY + CELL * CELLS);
  setcolor(61);
  for (int i = 0; i <= CELLS; ++i) {
    line(GRIDX + CELL * i, GRIDY, GRIDX + CELL * i, GRIDY + CELL * CELLS);
    line(GRIDX, GRIDY + CELL * i, GRIDX + CELL * CELLS, GRIDY + CELL * i);
  }
  showmouse();
}

void paintcell() {
  const int x = xmouse, y = ymouse;
  if (!(x > GRIDX && x < GRIDX + CELL * CELLS && y > GRIDY && y < GRIDY + CELL * CELLS)) return;
  if (getpixel(x, y) == 13) return;  // a grid line
  setfillstyle(SOLID_FILL, color);
  hidemouse();
  floodfill(x, y, 13);
  showmouse();
}

namespace {

// The paint colour that gives each kind of pointer pixel.
int8_t paintcolour(kervo::Pixel p) {
  switch (p) {
    case kervo::Pixel::Black:
      return 0;
    case kervo::Pixel::White:
      return 63;
    case kervo::Pixel::Transparent:
      return 62;
    case kervo::Pixel::Inverted:
      return 5;
  }
  return 0;
}

}  // namespace

void paintshape(const kervo::Shape& shape) {
  const int8_t kept = color;
  const int16_t x = xmouse, y = ymouse;
  // Hidden once for all the cells: each cell's own hide and show then leave the pointer as it is,
  // where a mouse driver would take it off the screen and put it back for every cell.
  hidemouse();
  for (int r = 0; r < CELLS; ++r) {
    for (int c = 0; c < CELLS; ++c) {
      color = paintcolour(shape.at(r, c));
      xmouse = static_cast<int16_t>(cellx(c));
      ymouse = static_cast<int16_t>(celly(r));
      paintcell();
    }
  }
  showmouse();
  color = kept;
  xmouse = x;
  ymouse = y;
}
