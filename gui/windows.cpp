#include <cstring>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/graphics.h"

void windows::createwindow(char ti, const char* tit, const char* fil, int16_t xt, int16_t yt,
                           int16_t xb, int16_t yb, char bg, char men, const char* menub) {
  hidemouse();
  std::strncpy(ptr, fil, sizeof ptr - 1);
  ptr[sizeof ptr - 1] = '\0';
  under.save(ptr, xt, yt, xb, yb);
  win3d(xt, yt, xb, yb);
  xtl = xt;
  ytl = yt;
  if (ti != 0) {
    setfillstyle(SOLID_FILL, 1);
    bar(xt + 5, yt + 6, xb - 5, yt + 24);
    setcolor(63);
    smallfont(6, 6, 14, 10);
    outtextxy(xt + 8, yt + 8, tit);
  }
  int16_t t = 27;
  if (men != 0) {
    smallfont(7, 6, 13, 10);
    t = static_cast<int16_t>(textheight(menub) + 31);
    setcolor(0);
    outtextxy(xt + 8, yt + 27, menub);
    smallfont(6, 6, 14, 10);
  }
  if (bg != 56) {
    setfillstyle(SOLID_FILL, bg);
    setcolor(0);
    bar(xt + 5, yt + t, xb - 5, yb - 5);
    line(xt + 5, yb - 5, xt + 5, yt + t);
    line(xt + 5, yt + t, xb - 5, yt + t);
  }
  showmouse();
}

void windows::clswindow() {
  hidemouse();
  under.restore(ptr, xtl, ytl);
  showmouse();
}
