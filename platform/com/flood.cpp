#include "platform/com/machine.h"
#include "platform/dos.h"
#include "platform/geometry.h"
#include "platform/graphics.h"

// The flood fill on the VGA: a scanline fill whose visited pixels are a bit each in a block of
// far memory, so that pixels that already hold the fill colour are filled through, not taken for
// borders, and whose stack of seeds is a second block. Both are had from DOS at the first fill.

using kervo::kScreenHeight;
using kervo::kScreenWidth;

namespace {

constexpr uint32_t kVisitBytes = kScreenWidth * kScreenHeight / 8;
constexpr uint32_t kSeeds = 16 * 1024;  // 4 bytes each: a 64 KB block

uint16_t visits = 0;
uint16_t seeds = 0;

uint32_t bit_at(int x, int y) {
  return static_cast<uint32_t>(y) * kScreenWidth + static_cast<uint32_t>(x);
}
bool visited(int x, int y) {
  const uint32_t b = bit_at(x, y);
  kervo::com::set_gs(visits);
  return (*kervo::com::gs_at(b / 8) >> (b % 8) & 1) != 0;
}
void visit(int x, int y) {
  const uint32_t b = bit_at(x, y);
  kervo::com::set_gs(visits);
  *kervo::com::gs_at(b / 8) = static_cast<uint8_t>(*kervo::com::gs_at(b / 8) | (1 << (b % 8)));
}

}  // namespace

void floodfill(int x, int y, int border) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  border &= 0x0F;
  if (getpixel(x, y) == static_cast<unsigned>(border)) return;
  if (visits == 0) visits = kervo::com::dos_allocate(kVisitBytes);
  if (seeds == 0) seeds = kervo::com::dos_allocate(kSeeds * 4);
  if (visits == 0 || seeds == 0) {
    bell();  // no memory for the fill
    return;
  }
  kervo::com::set_gs(visits);
  for (uint32_t i = 0; i < kVisitBytes; ++i) *kervo::com::gs_at(i) = 0;

  auto open = [border](int px, int py) {
    return getpixel(px, py) != static_cast<unsigned>(border) && !visited(px, py);
  };
  uint32_t top = 0;
  // A seed that finds the stack full is dropped: only a fill of some thousand separate runs
  // could lose one.
  auto push = [&top](int px, int py) {
    if (top == kSeeds) return;
    const uint16_t pair[2] = {static_cast<uint16_t>(px), static_cast<uint16_t>(py)};
    far_put(seeds, top++ * 4, pair, 4);
  };
  push(x, y);
  while (top > 0) {
    uint16_t pair[2];
    far_get(seeds, --top * 4, pair, 4);
    const int sx = pair[0], sy = pair[1];
    if (!open(sx, sy)) continue;
    int lx = sx, rx = sx;
    while (lx > 0 && open(lx - 1, sy)) --lx;
    while (rx < kScreenWidth - 1 && open(rx + 1, sy)) ++rx;
    for (int px = lx; px <= rx; ++px) visit(px, sy);
    bar(lx, sy, rx, sy);  // in the fill colour
    for (int ny = sy - 1; ny <= sy + 1; ny += 2) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool in_run = false;
      for (int px = lx; px <= rx; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) push(px, ny);
        in_run = o;
      }
    }
  }
}
