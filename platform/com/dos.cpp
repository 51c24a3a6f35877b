#include "platform/dos.h"

#include "platform/com/machine.h"

using kervo::com::call;
using kervo::com::Regs;

namespace kervo::com {
bool graphics_on = false;
}  // namespace kervo::com

void outportb(unsigned port, unsigned char value) {
  kervo::com::out(static_cast<uint16_t>(port), value);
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

// DOS 06h: unlike 02h it does not look for Ctrl+C, which DOS would echo over the graphics
// screen.
void bell() {
  Regs r;
  r.ax = 0x0600;
  r.dx = 7;
  call<0x21>(r);
}

// Each line feed goes out as CR LF, as the DOS console needs.
void write_error(const char* text) {
  if (kervo::com::graphics_on) return;
  for (const char* c = text; *c != '\0'; ++c) {
    const char crlf[] = {'\r', '\n'};
    Regs r;
    r.ax = 0x4000;
    r.bx = 2;
    r.cx = *c == '\n' ? 2 : 1;
    r.dx = kervo::com::offset(*c == '\n' ? crlf : c);
    call<0x21>(r);
  }
}

void dos_exit(int status) {
  kervo::com::restore_handlers();
  Regs r;
  r.ax = 0x4C00 | static_cast<uint32_t>(status & 0xFF);
  call<0x21>(r);
  __builtin_unreachable();
}
