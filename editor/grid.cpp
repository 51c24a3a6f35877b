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
