#include <cstring>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/graphics.h"

menu::menu() {
  no_items = 0;
}

void menu::item(const char* itm) {
  if (no_items >= 10) return;
  std::strncpy(items[no_items], itm, sizeof items[0] - 1);
  items[no_items][sizeof items[0] - 1] = '\0';
  act[no_items] = itm[0] == '-' ? 0 : 1;
  ++no_items;
}

void menu::enabled(int16_t ch, char value) {
  if (ch < 0 || ch >= no_items || (value != 0 && value != 1)) return;
  act[ch] = value;
}

void menu::drawrow(int16_t i, bool lit, int16_t xp, int16_t top, int16_t width, int16_t th) {
  if (items[i][0] == '-') {
    const int16_t mid = th / 2;
    setcolor(0);
    line(xp + 5, top + mid, xp + width - 5, top + mid);
    setcolor(59);
    line(xp + 5, top + mid + 1, xp + width - 5, top + mid + 1);
    return;
  }
  setfillstyle(SOLID_FILL, lit ? 1 : 56);
  bar(xp + 4, top, xp + width - 5, top + th + 2);
  if (act[i] == 1) {
    setcolor(lit ? 63 : 0);
  } else {
    setcolor(59);
    outtextxy(xp + 7, top + 1, items[i]);
    setcolor(61);
  }
  outtextxy(xp + 6, top, items[i]);
}

int16_t menu::show(int16_t xp, int16_t yp, const char* fil) {
  if (no_items <= 0) return -1;
  hidemouse();
  smallfont(6, 6, 12, 10);
  const int16_t n = no_items;
  const int16_t th = static_cast<int16_t>(textheight(items[0]));
  int16_t longest = 0;
  for (int16_t i = 1; i < n; ++i) {
    if (std::strlen(items[i]) > std::strlen(items[longest])) longest = i;
  }
  const int16_t width = static_cast<int16_t>(textwidth(items[longest]) + 12);
  const int16_t height = static_cast<int16_t>(n * (th + 3) + 8);
  auto top = [&](int16_t i) { return static_cast<int16_t>(yp + 4 + i * (th + 3)); };

  under.save(fil, xp, yp, xp + width, yp + height);
  win3d(xp, yp, xp + width, yp + height);
  for (int16_t i = 0; i < n; ++i) drawrow(i, false, xp, top(i), width, th);
  showmouse();

  int16_t s = 0;
  hidemouse();
  drawrow(s, true, xp, top(s), width, th);
  showmouse();

  int16_t r;
  for (;;) {
    r = input();
    if (r == K_ENTER || r == K_ESC || r == K_LEFT_CLICK) break;
    const int16_t prev = s;
    // The highlight passes over separators and never leaves the list.
    if (r == K_UP || r == K_DOWN) {
      const int16_t step = r == K_UP ? -1 : 1;
      for (int16_t i = s + step; i >= 0 && i < n; i += step) {
        if (items[i][0] != '-') {
          s = i;
          break;
        }
      }
    }
    hidemouse();
    drawrow(prev, false, xp, top(prev), width, th);
    drawrow(s, true, xp, top(s), width, th);
    showmouse();
  }

  int16_t result = -1;
  if (r == K_LEFT_CLICK && xmouse >= 0) {
    for (int16_t i = 0; i < n; ++i) {
      if (xp + 3 < xmouse && xmouse < xp + width - 3 && top(i) - 1 <= ymouse &&
          ymouse <= top(i) + th + 2) {
        result = i;
        break;
      }
    }
  } else if (r == K_ENTER || r == K_LEFT_CLICK) {
    result = s;
  }
  // Esc is no choice: on the File menu the item highlighted on entry is New.
  if (result >= 0 && act[result] == 0) result = -1;

  hidemouse();
  under.restore(fil, xp, yp);
  showmouse();
  smallfont(6, 6, 14, 10);
  return result;
}
