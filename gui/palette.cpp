#include "gui/gui.h"
#include "platform/dos.h"
#include "platform/graphics.h"

void setrgb(int16_t col, int16_t r, int16_t g, int16_t b) {
  outportb(0x3C6, 0xFF);
  outportb(0x3C8, static_cast<unsigned char>(col));
  outportb(0x3C9, static_cast<unsigned char>(r));
  outportb(0x3C9, static_cast<unsigned char>(g));
  outportb(0x3C9, static_cast<unsigned char>(b));
}

// The toolkit's greys and the few colours beside them, by the registers behind pixel values.
void colors() {
  setrgb(3, 63, 40, 35);
  setrgb(4, 63, 20, 20);
  setrgb(56, 51, 51, 51);
  setrgb(59, 59, 59, 59);
  setrgb(60, 40, 50, 60);
  setrgb(61, 35, 35, 35);
  setrgb(62, 44, 44, 44);
}

void win3d(int16_t xt, int16_t yt, int16_t xb, int16_t yb) {
  setfillstyle(SOLID_FILL, 56);
  setcolor(62);
  bar(xt, yt, xb - 1, yb - 1);
  rectangle(xt, yt, xb - 1, yb - 1);
  setcolor(63);
  line(xt + 1, yb - 2, xt + 1, yt + 1);
  line(xt + 1, yt + 1, xb - 2, yt + 1);
  line(xt + 2, yb - 2, xt + 2, yt + 2);
  line(xt + 2, yt + 2, xb - 2, yt + 2);
  setcolor(62);
  line(xt + 2, yb - 2, xb - 2, yb - 2);
  line(xb - 2, yt + 2, xb - 2, yb - 2);
  setcolor(0);
  line(xt + 1, yb - 1, xb - 1, yb - 1);
  line(xb - 1, yt + 1, xb - 1, yb - 1);
}

void createframe(const char* capt, int16_t xt, int16_t yt, int16_t xb, int16_t yb, int8_t fc) {
  setcolor(fc);
  rectangle(xt, yt, xb, yb);
  const int w = textwidth(capt);
  // The caption bar reaches h rows above and below the top edge: 0 or 1.
  const int h = textheight(capt) % 2;
  setfillstyle(SOLID_FILL, 56);
  bar(xt + 20, yt - h, xt + w + 21, yt + h);
  outtextxy(xt + 21, yt - h, capt);
}
