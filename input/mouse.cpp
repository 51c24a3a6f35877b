#include "input/input.h"
#include "platform/regs.h"

int16_t xmouse = 0, ymouse = 0, xmouse1 = 0, ymouse1 = 0;

namespace {

REGS mouse_call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  REGS r;
  r.ax = function;
  r.cx = cx;
  r.dx = dx;
  int86(0x33, &r, &r);
  return r;
}

}  // namespace

int16_t get_ms_button() {
  return static_cast<int16_t>(mouse_call(3).bx);
}

void wheremouse(int16_t* x, int16_t* y) {
  REGS r = mouse_call(3);
  *x = static_cast<int16_t>(r.cx);
  *y = static_cast<int16_t>(r.dx);
}

int16_t but_click() {
  int16_t mask = get_ms_button();
  if (mask == 0) return 0;
  wheremouse(&xmouse1, &ymouse1);
  while (get_ms_button() != 0) {
  }
  wheremouse(&xmouse, &ymouse);
  return mask;
}

void hidemouse() {
  mouse_call(2);
}
void showmouse() {
  mouse_call(1);
}
void initmouse_soft() {
  mouse_call(0x21);
}
void initmouse_hard() {
  mouse_call(0);
}
void mshandleroff() {
  mouse_call(0);
}
void placemouse(int16_t ix, int16_t y) {
  mouse_call(4, static_cast<uint16_t>(ix), static_cast<uint16_t>(y));
}
void set_horiz_vp(int16_t max, int16_t min) {
  mouse_call(7, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}
void set_vert_vp(int16_t max, int16_t min) {
  mouse_call(8, static_cast<uint16_t>(min), static_cast<uint16_t>(max));
}

void new_ms_cursor(const uint16_t* mask, int16_t xh, int16_t yh) {
  REGS r;
  r.ax = 9;
  r.bx = static_cast<uint16_t>(xh);
  r.cx = static_cast<uint16_t>(yh);
  SREGS s;
  far_pointer(mask, &s, &r.dx);
  int86x(0x33, &r, &r, &s);
}
