#include "platform/com/machine.h"

// The editor's keys are its own: Ctrl+Break (the BIOS's 1Bh) and Ctrl+C (DOS's 23h) do nothing.
// With BREAK OFF DOS looks for a ^C only in its console calls, and in graphics mode the editor
// makes only 06h and 07h, which do not look: a look that found one would write ^C over the
// graphics screen before it called 23h. A critical error (24h), such as a write-protected floppy
// or a drive that is not ready, fails the DOS call that met it, so the editor says what it could
// not do and DOS's "Abort, Retry, Fail?" never shows. Ignore is never the answer: it would
// report a lost write as done.

extern "C" void kervo_on_break();
extern "C" void kervo_on_critical_error();

// IRET from 23h tells DOS to go on with the call it was in; AL = 3 from 24h is "fail".
asm(R"(
        .section .text.kervo_handlers, "ax"
        .globl  kervo_on_break
        .globl  kervo_on_critical_error
kervo_on_break:
        iretw
kervo_on_critical_error:
        movb    $3, %al
        iretw
        .previous
)");

namespace {

struct Vector {
  uint16_t offset = 0;
  uint16_t segment = 0;
};

// DOS 35h: the vector in ES:BX.
Vector vector_of(uint8_t n) {
  uint32_t ax = 0x3500u | n, bx = 0, es = 0;
  asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w2\n\tpopw %%es"
               : "+a"(ax), "=b"(bx), "=c"(es)
               :
               : "memory", "cc");
  return {static_cast<uint16_t>(bx), static_cast<uint16_t>(es)};
}

// DOS 25h: the vector from DS:DX.
void set_vector(uint8_t n, Vector v) {
  uint32_t ax = 0x2500u | n, dx = v.offset, ds = v.segment;
  asm volatile("pushw %%ds\n\tmovw %w2, %%ds\n\tint $0x21\n\tpopw %%ds"
               : "+a"(ax), "+d"(dx), "+c"(ds)
               :
               : "memory", "cc");
}

Vector ours(void (*handler)()) {
  uint16_t cs;
  asm("movw %%cs, %0" : "=r"(cs));
  return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler)), cs};
}

constexpr uint8_t kVectors[] = {0x1B, 0x23, 0x24};
Vector before[3];
uint8_t break_before = 0;
bool installed = false;

// DOS 33h: the BREAK setting, got (AL = 0) or set from DL (AL = 1).
uint8_t break_setting() {
  kervo::com::Regs r;
  r.ax = 0x3300;
  kervo::com::call<0x21>(r);
  return static_cast<uint8_t>(r.dx);
}
void set_break(uint8_t on) {
  kervo::com::Regs r;
  r.ax = 0x3301;
  r.dx = on;
  kervo::com::call<0x21>(r);
}

}  // namespace

namespace kervo::com {

void install_handlers() {
  if (installed) return;
  for (int i = 0; i < 3; ++i) before[i] = vector_of(kVectors[i]);
  break_before = break_setting();
  set_vector(0x1B, ours(kervo_on_break));
  set_vector(0x23, ours(kervo_on_break));
  set_vector(0x24, ours(kervo_on_critical_error));
  set_break(0);
  installed = true;
}

void restore_handlers() {
  if (!installed) return;
  set_break(break_before);
  for (int i = 0; i < 3; ++i) set_vector(kVectors[i], before[i]);
  installed = false;
}

}  // namespace kervo::com
