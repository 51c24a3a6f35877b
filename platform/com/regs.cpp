#include "platform/regs.h"

#include "platform/com/machine.h"

using kervo::com::call;
using kervo::com::Regs;

namespace {

// A driver is there when the vector of interrupt 33h is set and does not point at an IRET.
bool mouse_driver() {
  static int known = -1;
  if (known < 0) {
    kervo::com::set_gs(0);
    uint32_t vector = 0;
    for (int i = 3; i >= 0; --i) vector = (vector << 8) | *kervo::com::gs_at(0x33 * 4 + i);
    known = 0;
    if (vector != 0) {
      kervo::com::set_gs(static_cast<uint16_t>(vector >> 16));
      known = *kervo::com::gs_at(vector & 0xFFFF) != 0xCF ? 1 : 0;
    }
  }
  return known == 1;
}

}  // namespace

void far_pointer(const void* table, SREGS* segs, uint16_t* offset) {
  uint16_t ds;
  asm("movw %%ds, %0" : "=r"(ds));
  segs->es = ds;
  *offset = kervo::com::offset(table);
}

void int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
  Regs r;
  r.ax = in->ax;
  r.bx = in->bx;
  r.cx = in->cx;
  r.dx = in->dx;
  r.es = segs != nullptr ? static_cast<uint32_t>(segs->es) : 0;
  if (intno == 0x16) {
    call<0x16>(r);
  } else if (intno == 0x33) {
    // Without a driver nothing answers: a reset reports none, and no button is ever down.
    if (mouse_driver()) {
      call<0x33>(r);
    } else if (r.ax == 0 || r.ax == 0x21) {
      r.ax = 0;
    }
  }
  out->ax = static_cast<uint16_t>(r.ax);
  out->bx = static_cast<uint16_t>(r.bx);
  out->cx = static_cast<uint16_t>(r.cx);
  out->dx = static_cast<uint16_t>(r.dx);
  out->zf = r.zf;
}

void int86(int intno, REGS* in, REGS* out) {
  int86x(intno, in, out, nullptr);
}
