#include "platform/regs.h"

#include "platform/pc/machine.h"

using kervo::machine;

namespace {

// Interrupt 16h: function 0 waits for a keystroke and removes it, function 1 peeks (zero
// flag set when none is waiting); AH is the scan code, AL the character code.
void keyboard_bios(REGS* in, REGS* out) {
  kervo::Machine& m = machine();
  const int function = in->ax >> 8;
  *out = *in;
  if (function == 0) {
    while (m.keyboard.empty()) m.poll(kervo::PollKind::Keyboard);
    kervo::KeyStroke k = m.keyboard.pop();
    out->ax = static_cast<uint16_t>((k.scan << 8) | k.ch);
  } else if (function == 1) {
    m.poll(kervo::PollKind::Keyboard);
    out->zf = m.keyboard.empty();
    if (!out->zf) {
      const kervo::KeyStroke& k = m.keyboard.front();
      out->ax = static_cast<uint16_t>((k.scan << 8) | k.ch);
    }
  }
}

}  // namespace

void int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
  if (intno == 0x16) {
    keyboard_bios(in, out);
    return;
  }
  *out = *in;
  if (intno != 0x33) return;
  kervo::Machine& m = machine();
  const bool status = out->ax == 3;
  if (status) m.poll(kervo::PollKind::Buttons);
  const auto* es = segs != nullptr ? reinterpret_cast<const uint8_t*>(segs->es) : nullptr;
  m.mouse.call(out->ax, out->bx, out->cx, out->dx, es != nullptr ? es + out->dx : nullptr);
  // Keys typed after the click just reported may follow it now.
  if (status) m.keyboard.refill();
}

void far_pointer(const void* table, SREGS* segs, uint16_t* offset) {
  segs->es = reinterpret_cast<uintptr_t>(table);
  *offset = 0;
}

void int86(int intno, REGS* in, REGS* out) {
  int86x(intno, in, out, nullptr);
}
