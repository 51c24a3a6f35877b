#include "platform/graphics.h"

#include "platform/pc/machine.h"

using kervo::machine;

namespace {
kervo::GraphicsSurface& drawing() {
  machine().note_drawing();
  return machine().graphics;
}
}  // namespace

void initgraph(int* /*driver*/, int* /*mode*/, const char* /*path*/) {
  kervo::Machine& m = machine();
  m.graphics.reset();
  m.colours.reset();
  if (!m.screen_open) m.host.open_screen(m);
  m.screen_open = true;
}

void closegraph() {
  kervo::Machine& m = machine();
  if (m.screen_open) m.host.close_screen(m);
  m.screen_open = false;
}

void setcolor(int colour) {
  machine().graphics.setcolor(colour);
}
void setfillstyle(int pattern, int colour) {
  machine().graphics.setfillstyle(pattern, colour);
}
void bar(int left, int top, int right, int bottom) {
  drawing().bar(left, top, right, bottom);
}
void rectangle(int left, int top, int right, int bottom) {
  drawing().rectangle(left, top, right, bottom);
}
void line(int x1, int y1, int x2, int y2) {
  drawing().line(x1, y1, x2, y2);
}
void settextstyle(int font, int direction, int charsize) {
  machine().graphics.settextstyle(font, direction, charsize);
}
void setusercharsize(int multx, int divx, int multy, int divy) {
  machine().graphics.setusercharsize(multx, divx, multy, divy);
}
void outtextxy(int x, int y, const char* text) {
  drawing().outtextxy(x, y, text);
}
int textwidth(const char* text) {
  return machine().graphics.textwidth(text);
}
int textheight(const char* text) {
  return machine().graphics.textheight(text);
}
unsigned getpixel(int x, int y) {
  return static_cast<unsigned>(machine().graphics.getpixel(x, y));
}
void floodfill(int x, int y, int border) {
  drawing().floodfill(x, y, border);
}
unsigned imagesize(int left, int top, int right, int bottom) {
  return machine().graphics.imagesize(left, top, right, bottom);
}
// Counted like drawing: on the real screen the pointer is in the picture and would be copied.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
  drawing().getimage(left, top, right, bottom, bitmap);
}
void putimage(int left, int top, const void* bitmap, int /*op*/, size_t bytes) {
  drawing().putimage(left, top, bitmap, bytes);
}

bool imagedims(const void* bitmap, size_t bytes, int* width, int* height) {
  return kervo::GraphicsSurface::image_header(bitmap, bytes, width, height);
}
bool imagefits(int left, int top, const void* bitmap, size_t bytes) {
  return machine().graphics.imagefits(left, top, bitmap, bytes);
}
