#pragma once

#include <cstdint>

// Register images for the software interrupts that the program calls: 16h (keyboard BIOS) and
// 33h (mouse driver). A flat pointer stands in for the ES segment of function 9.
struct REGS {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  bool zf = false;  // the zero flag, as keyboard function 1 reports "no key"
};

struct SREGS {
  const void* es = nullptr;
};

void int86(int intno, REGS* in, REGS* out);
void int86x(int intno, REGS* in, REGS* out, SREGS* segs);
