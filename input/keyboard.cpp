#include "input/input.h"
#include "platform/dos.h"
#include "platform/regs.h"

namespace {

int16_t key_code(uint16_t ax) {
  const uint8_t ch = ax & 0xFF, scan = ax >> 8;
  return ch != 0 ? ch : static_cast<int16_t>(K_EXTENDED + scan);
}

// Removes the keystroke that keypress saw: one console read, and a second for the extended keys
// above K_EXTENDED.
int16_t take_key(int16_t k) {
  getch();
  if (k > K_EXTENDED) getch();
  return k;
}

}  // namespace

int16_t keypress() {
  REGS r;
  r.ax = 0x0100;
  int86(0x16, &r, &r);
  if (r.zf) return -1;
  return key_code(r.ax);
}

int16_t getkey() {
  REGS r;
  r.ax = 0x0000;
  int86(0x16, &r, &r);
  return key_code(r.ax);
}

int16_t input() {
  for (;;) {
    int16_t k = keypress();
    if (k >= 0) {
      xmouse = -1;
      ymouse = -1;
      return take_key(k);
    }
    int16_t b = but_click();
    if (b != 0) return b;
  }
}

int16_t inputk() {
  int16_t k = keypress();
  if (k <= 0) return 0;
  return take_key(k);
}
