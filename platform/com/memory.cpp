#include <cstddef>
#include <cstdint>

#include "platform/com/machine.h"
#include "platform/dos.h"
#include "platform/flood.h"

// The heap for image blocks: the rest of the program's segment, from the end of its data to the
// stack, first fit, each block behind a header of its size and whether it is taken. The stack
// keeps the top 6 KB: reading a broken pointer file at the start takes about 3.5 KB of it. A
// program that left less (the build allows 60 KB) has no heap, and its stack the rest.
extern "C" char __bss_end[];

namespace {

constexpr uintptr_t kStack = 6 * 1024;
constexpr uintptr_t kTop = 0x10000 - kStack;

struct Head {
  uint16_t size;  // with the header, a multiple of 4
  uint16_t taken;
};

Head* first() {
  return reinterpret_cast<Head*>((reinterpret_cast<uintptr_t>(__bss_end) + 3) & ~uintptr_t{3});
}
Head* after(Head* h) {
  return reinterpret_cast<Head*>(reinterpret_cast<char*>(h) + h->size);
}
bool inside(Head* h) {
  return reinterpret_cast<uintptr_t>(h) < kTop;
}

bool ready = false;

void start_heap() {
  Head* h = first();
  h->size = static_cast<uint16_t>(kTop - reinterpret_cast<uintptr_t>(h));
  h->taken = 0;
  ready = true;
}

}  // namespace

void* mem_alloc(size_t bytes) {
  if (reinterpret_cast<uintptr_t>(first()) + 2 * sizeof(Head) > kTop || bytes > kTop) {
    return nullptr;  // a program so large that no heap is left
  }
  if (!ready) start_heap();
  const uintptr_t need = (bytes + sizeof(Head) + 3) & ~uintptr_t{3};
  for (Head* h = first(); inside(h); h = after(h)) {
    if (h->taken != 0 || h->size < need) continue;
    if (h->size - need >= 2 * sizeof(Head)) {
      Head* rest = reinterpret_cast<Head*>(reinterpret_cast<char*>(h) + need);
      rest->size = static_cast<uint16_t>(h->size - need);
      rest->taken = 0;
      h->size = static_cast<uint16_t>(need);
    }
    h->taken = 1;
    return h + 1;
  }
  return nullptr;
}

void mem_free(void* block) {
  if (block == nullptr) return;
  static_cast<Head*>(block)[-1].taken = 0;
  // Neighbours that are both free become one.
  for (Head* h = first(); inside(h); h = after(h)) {
    while (h->taken == 0 && inside(after(h)) && after(h)->taken == 0) {
      h->size = static_cast<uint16_t>(h->size + after(h)->size);
    }
  }
}

namespace kervo::com {

// start.S's message gives the whole: the program's 64 KB segment and the fill's store.
static_assert((64 * 1024 + kFloodStoreBytes + 1023) / 1024 == 118,
              "start.S says that KERVO.COM needs 118 KB free");

bool drawing_memory_free() {
  const uint16_t store = dos_allocate(kFloodStoreBytes);
  if (store != 0) dos_release(store);
  return store != 0;
}

uint16_t dos_allocate(uint32_t bytes) {
  Regs r;
  r.ax = 0x4800;
  r.bx = (bytes + 15) / 16 > 0 ? (bytes + 15) / 16 : 1;
  if (r.bx > 0xFFFF) return 0;
  call<0x21>(r);
  return r.cf ? 0 : static_cast<uint16_t>(r.ax);
}

void dos_release(uint16_t segment) {
  Regs r;
  r.ax = 0x4900;
  r.es = segment;
  call<0x21>(r);
}

}  // namespace kervo::com

uint16_t far_alloc(uint32_t bytes) {
  return kervo::com::dos_allocate(bytes);
}

void far_free(uint16_t block) {
  if (block != 0) kervo::com::dos_release(block);
}

// The segment is moved on by whole paragraphs so that the offsets stay within 64 KB.
void far_put(uint16_t block, uint32_t at, const void* from, unsigned n) {
  kervo::com::set_gs(static_cast<uint16_t>(block + (at >> 4)));
  const auto* s = static_cast<const uint8_t*>(from);
  for (unsigned i = 0; i < n; ++i) *kervo::com::gs_at((at & 15) + i) = s[i];
}

void far_get(uint16_t block, uint32_t at, void* to, unsigned n) {
  kervo::com::set_gs(static_cast<uint16_t>(block + (at >> 4)));
  auto* d = static_cast<uint8_t*>(to);
  for (unsigned i = 0; i < n; ++i) d[i] = *kervo::com::gs_at((at & 15) + i);
}
