#pragma once

#include <cstdint>

// Register images for the software interrupts that the program calls: 16h (keyboard BIOS) and
// 33h (mouse driver).
struct REGS {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  bool zf = false;  // the zero flag, as keyboard function 1 reports "no key"
};

// ES, for a call that takes a far pointer in ES:DX (the driver's function 9): a segment on DOS;
// on the emulated PC the address from which DX counts.
struct SREGS {
  uintptr_t es = 0;
};

// The far address of a table in the program's data, as ES and the offset.
void far_pointer(const void* table, SREGS* segs, uint16_t* offset);

void int86(int intno, REGS* in, REGS* out);
void int86x(int intno, REGS* in, REGS* out, SREGS* segs);
