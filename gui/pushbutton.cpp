#include <cstring>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// Halves in 16 bits: the sum wraps to 16 bits and the division truncates.
int16_t half(int v) {
  return static_cast<int16_t>(static_cast<int16_t>(v) / 2);
}

// The two rings inside the outline: the light edge runs up the left and along the top, the dark
// edge along the bottom and up the right. The dark edge goes last, so the corners they share
// are dark.
void bevel(const pushbutton& b, int light, int dark) {
  setcolor(light);
  line(b.xl + 1, b.yr - 1, b.xl + 1, b.yl + 1);
  line(b.xl + 1, b.yl + 1, b.xr - 1, b.yl + 1);
  line(b.xl + 2, b.yr - 2, b.xl + 2, b.yl + 2);
  line(b.xl + 2, b.yl + 2, b.xr - 2, b.yl + 2);
  setcolor(dark);
  line(b.xl + 1, b.yr - 1, b.xr - 1, b.yr - 1);
  line(b.xr - 1, b.yl + 1, b.xr - 1, b.yr - 1);
  line(b.xl + 2, b.yr - 2, b.xr - 2, b.yr - 2);
  line(b.xr - 2, b.yl + 2, b.xr - 2, b.yr - 2);
}

// Where the caption goes so that it is centred; in the widget text style.
void captionorigin(const pushbutton& b, int16_t* xte, int16_t* yte) {
  *xte = static_cast<int16_t>(half(b.xl + b.xr) - half(textwidth(b.caption)));
  *yte = static_cast<int16_t>(half(b.yl + b.yr) - half(textheight(b.caption)) - 1);
}

}  // namespace

void pushbutton::createbutton(const char* capt, int16_t xt, int16_t yt, int16_t xb, int16_t yb) {
  hidemouse();
  smallfont(6, 6, 15, 10);
  setfillstyle(SOLID_FILL, 56);
  setcolor(62);
  bar(xt, yt, xb, yb);
  rectangle(xt, yt, xb, yb);
  xl = xt;
  yl = yt;
  xr = xb;
  yr = yb;
  bevel(*this, 63, 62);
  setcolor(0);
  line(xt + 1, yb, xb, yb);
  line(xb, yt + 1, xb, yb);
  // The caption is cut to fit before it is drawn, so that what is shown is what is kept; capt
  // may be this button's own caption.
  size_t len = std::strlen(capt);
  if (len > sizeof caption - 1) len = sizeof caption - 1;
  std::memmove(caption, capt, len);
  caption[len] = '\0';
  int16_t xte, yte;
  captionorigin(*this, &xte, &yte);
  outtextxy(xte, yte, caption);
  enable = 1;
  showmouse();
}

// The pointer is left as the caller has it: buttons are greyed and enabled while a window is
// being drawn, with the pointer already hidden.
void pushbutton::enabled(char value) {
  smallfont(6, 6, 15, 10);
  int16_t xte, yte;
  captionorigin(*this, &xte, &yte);
  if (value == 1) {
    setcolor(56);
    outtextxy(xte + 1, yte + 1, caption);
    setcolor(0);
    outtextxy(xte, yte, caption);
  } else {
    // Engraved: a light copy one pixel down and right under a mid-grey caption.
    setcolor(59);
    outtextxy(xte + 1, yte + 1, caption);
    setcolor(61);
    outtextxy(xte, yte, caption);
  }
  enable = value;
}

// The button goes in and the caption moves down and right for a moment, then all comes back.
void pushbutton::clicked() {
  if (enable != 1) return;
  smallfont(6, 6, 15, 10);
  hidemouse();
  int16_t xte, yte;
  captionorigin(*this, &xte, &yte);
  bevel(*this, 61, 63);
  setcolor(56);
  outtextxy(xte, yte, caption);
  setcolor(0);
  outtextxy(xte + 2, yte + 2, caption);
  delay(150);
  bevel(*this, 63, 62);
  setcolor(56);
  outtextxy(xte + 2, yte + 2, caption);
  setcolor(0);
  outtextxy(xte, yte, caption);
  showmouse();
}
