#include "platform/pc/machine.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace kervo {

namespace {
Machine* current = nullptr;
}

Machine::Machine(Host& h) : host(h), previous_(current) {
  current = this;
}

// The machine that was current before this one is current again, so an outer machine keeps
// working when a nested one ends. One that ends out of turn is taken out of the chain.
Machine::~Machine() {
  if (current == this) {
    current = previous_;
    return;
  }
  for (Machine* m = current; m != nullptr; m = m->previous_) {
    if (m->previous_ == this) {
      m->previous_ = previous_;
      return;
    }
  }
}

Machine& machine() {
  assert(current != nullptr && "no machine");
  return *current;
}

uint32_t Machine::ticks() {
  // The PIT runs at 1193182 Hz and the BIOS counts every 65536th period.
  return static_cast<uint32_t>(host.microseconds() * 1193182ull / (65536ull * 1000000ull));
}

void Machine::bell() {
  ++bells;
  std::fputc('\a', stdout);
  std::fflush(stdout);
  host.beep();
}

void Machine::exit(int status) {
  files.close_all();  // as DOS closes the files of a program that ends
  host.end_process(*this, status);
  std::abort();  // a host's end_process does not return
}

void Machine::end_from_outside() {
  files.remove_created();
  files.close_all();
  if (screen_open) {
    host.close_screen(*this);
    screen_open = false;
  }
  host.end_process(*this, 0);
  std::abort();
}

void Machine::compose(const Rect& area, uint32_t* out, size_t stride) const {
  uint32_t lut[16];
  for (int i = 0; i < 16; ++i) lut[i] = colours.argb(i);
  const Rect a = intersect(area, screen_rect());
  for (int y = a.top; y <= a.bottom; ++y) {
    const uint8_t* src = screen.row(y);
    uint32_t* dst = out + static_cast<size_t>(y - area.top) * stride;
    for (int x = a.left; x <= a.right; ++x) dst[x - area.left] = lut[src[x]];
  }
  if (!mouse.visible()) return;
  // The driver's rule per pixel value: (pixel AND screen mask) XOR cursor mask, each mask bit
  // standing for all four bits; bit 15 is the leftmost column.
  const auto& shape = mouse.shape();
  const int ox = mouse.x() - mouse.hot().x, oy = mouse.y() - mouse.hot().y;
  const Rect p = intersect(a, {ox, oy, ox + 15, oy + 15});
  for (int y = p.top; y <= p.bottom; ++y) {
    const int row = y - oy;
    uint32_t* dst = out + static_cast<size_t>(y - area.top) * stride;
    for (int x = p.left; x <= p.right; ++x) {
      const int bit = 15 - (x - ox);
      const int m = (shape.screen_mask[row] >> bit) & 1 ? 0x0F : 0;
      const int c = (shape.cursor_mask[row] >> bit) & 1 ? 0x0F : 0;
      dst[x - area.left] = lut[(screen.get(x, y) & m) ^ c];
    }
  }
}

}  // namespace kervo
