#include "platform/dos.h"
#include "platform/com/machine.h"
#include "platform/regs.h"

using kervo::pc::call;
using kervo::pc::Regs;

namespace kervo::pc {
bool graphics_on = false;
}  // namespace kervo::pc

namespace {

// A driver is there when the vector of interrupt 33h is set and does not point at an IRET.
bool mouse_driver() {
  static int known = -1;
  if (known < 0) {
    kervo::pc::set_gs(0);
    uint32_t vector = 0;
    for (int i = 3; i >= 0; --i) vector = (vector << 8) | *kervo::pc::gs_at(0x33 * 4 + i);
    known = 0;
    if (vector != 0) {
      kervo::pc::set_gs(static_cast<uint16_t>(vector >> 16));
      known = *kervo::pc::gs_at(vector & 0xFFFF) != 0xCF ? 1 : 0;
    }
  }
  return known == 1;
}

}  // namespace

void far_pointer(const void* table, SREGS* segs, uint16_t* offset) {
  uint16_t ds;
  asm("movw %%ds, %0" : "=r"(ds));
  segs->es = ds;
  *offset = kervo::pc::offset(table);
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

void outportb(unsigned port, unsigned char value) {
  kervo::pc::out(static_cast<uint16_t>(port), value);
}

int getch() {
  Regs r;
  r.ax = 0x0700;
  call<0x21>(r);
  return static_cast<int>(r.ax & 0xFF);
}

int32_t biostime(int /*cmd*/, int32_t /*newtime*/) {
  Regs r;
  call<0x1A>(r);
  return static_cast<int32_t>(((r.cx & 0xFFFF) << 16) | (r.dx & 0xFFFF));
}

// BIOS 15h 86h waits CX:DX microseconds.
void delay(unsigned ms) {
  const uint32_t us = static_cast<uint32_t>(ms) * 1000;
  Regs r;
  r.ax = 0x8600;
  r.cx = us >> 16;
  r.dx = us & 0xFFFF;
  call<0x15>(r);
}

void bell() {
  Regs r;
  r.ax = 0x0200;
  r.dx = 7;
  call<0x21>(r);
}

// Each line feed goes out as CR LF, as the DOS console needs.
void write_error(const char* text) {
  if (kervo::pc::graphics_on) return;
  for (const char* c = text; *c != '\0'; ++c) {
    const char crlf[] = {'\r', '\n'};
    Regs r;
    r.ax = 0x4000;
    r.bx = 2;
    r.cx = *c == '\n' ? 2 : 1;
    r.dx = kervo::pc::offset(*c == '\n' ? crlf : c);
    call<0x21>(r);
  }
}

void dos_exit(int status) {
  Regs r;
  r.ax = 0x4C00 | static_cast<uint32_t>(status & 0xFF);
  call<0x21>(r);
  __builtin_unreachable();
}
