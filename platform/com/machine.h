#pragma once

#include <cstdint>

// The real PC as the DOS build reaches it: software interrupts, ports and the segment registers
// beyond DS (FS for the VGA's memory, GS for far memory). The program is a tiny-model .COM: code,
// data and stack share one 64 KB segment, so a pointer's value is its offset there.
namespace kervo::com {

struct Regs {
  uint32_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint32_t es = 0;  // 0: ES stays the program's segment
  bool cf = false;
  bool zf = false;
};

// BP, ES and the index registers are kept across the call: some BIOSes change them.
template <uint8_t N>
inline void call(Regs& r) {
  uint32_t es = r.es;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%es\n\t"
      "testw %%si, %%si\n\t"
      "jz 1f\n\t"
      "movw %%si, %%es\n"
      "1:\n\t"
      "int %[n]\n\t"
      "popw %%es\n\t"
      "popl %%ebp\n\t"
      "setc %[cf]\n\t"
      "setz %[zf]"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(es), [cf] "=m"(r.cf), [zf] "=m"(r.zf)
      : [n] "i"(N)
      : "edi", "memory", "cc");
}

inline uint16_t offset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

inline void out(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}
// A word to port and port + 1 in one write, the low byte first: an index register and its data.
inline void out_word(uint16_t port, uint16_t value) {
  asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port));
}

inline void set_fs(uint16_t segment) {
  asm volatile("movw %0, %%fs" : : "r"(segment) : "memory");
}
inline void set_gs(uint16_t segment) {
  asm volatile("movw %0, %%gs" : : "r"(segment) : "memory");
}

// Bytes through FS and GS, and 4 bytes at once through GS.
using fs_byte = volatile uint8_t __attribute__((address_space(257)));
using gs_byte = volatile uint8_t __attribute__((address_space(256)));
inline fs_byte* fs_at(uint32_t at) {
  return reinterpret_cast<fs_byte*>(static_cast<uintptr_t>(at));
}
inline gs_byte* gs_at(uint32_t at) {
  return reinterpret_cast<gs_byte*>(static_cast<uintptr_t>(at));
}
using gs_dword = volatile uint32_t __attribute__((address_space(256)));
inline gs_dword* gs_dword_at(uint32_t at) {
  return reinterpret_cast<gs_dword*>(static_cast<uintptr_t>(at));
}

// DOS 48h and 49h: blocks of conventional memory, by segment; 0 when none is free.
uint16_t dos_allocate(uint32_t bytes);
void dos_release(uint16_t segment);

// Whether DOS can give the block that the drawing takes beside the program's segment: the flood
// fill's store (platform/flood.h). Without it no cell could be painted, so the program does not
// start; the screen areas go to files and need none of it.
bool drawing_memory_free();

// Whether the graphics mode is on (initgraph to closegraph).
extern bool graphics_on;

// The program's own Ctrl+Break, Ctrl+C and critical-error handlers (handlers.cpp), set before
// main and put back, with DOS's BREAK setting, on every way out.
void install_handlers();
void restore_handlers();

}  // namespace kervo::com
