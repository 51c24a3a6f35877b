#include "platform/graphics.h"

#include <cstring>

#include "platform/com/machine.h"
#include "platform/flood.h"
#include "platform/geometry.h"
#include "platform/image_block.h"
#include "platform/strokes.h"

// The graphics library on the VGA in mode 12h: four bit planes at A000h, 80 bytes a row, the
// leftmost pixel in bit 7. Pixels are written in write mode 0 through the bit mask register,
// with the colour from the set/reset register or, for image blocks, plane by plane through the
// map mask; they are read plane by plane through the read map select register, or, for the
// flood fill, 8 at a time against the border colour in read mode 1.

using kervo::kScreenHeight;
using kervo::kScreenWidth;
using kervo::com::out;

namespace {

constexpr int kRowBytes = 80;

int colour = 15;
int fill_colour = 15;
kervo::TextSize text_size;

void graphics_register(uint8_t index, uint8_t value) {
  out(0x3CE, index);
  out(0x3CF, value);
}
void map_mask(uint8_t planes) {
  out(0x3C4, 2);
  out(0x3C5, planes);
}
kervo::com::fs_byte* vram(int x, int y) {
  return kervo::com::fs_at(static_cast<uint32_t>(y * kRowBytes + x / 8));
}

// Write mode 0, all planes, the set/reset colour c for every plane.
void pen(int c) {
  kervo::com::set_fs(0xA000);
  map_mask(0x0F);
  graphics_register(5, 0);
  graphics_register(3, 0);
  graphics_register(0, static_cast<uint8_t>(c & 0x0F));
  graphics_register(1, 0x0F);
}

// The pixels of `bits` in the byte at (x, y) take the pen's colour; the read loads the latches
// that keep the others.
void write_bits(int x, int y, uint8_t bits) {
  graphics_register(8, bits);
  kervo::com::fs_byte* p = vram(x, y);
  (void)*p;
  *p = 0xFF;
}

void plot(int x, int y) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
    write_bits(x, y, static_cast<uint8_t>(0x80 >> (x & 7)));
  }
}

// Columns left..right of row y, on the screen, in the pen's colour.
void span(int left, int right, int y) {
  for (int x = left & ~7; x <= right; x += 8) {
    uint8_t bits = 0xFF;
    if (x < left) bits &= static_cast<uint8_t>(0xFF >> (left - x));
    if (x + 7 > right) bits &= static_cast<uint8_t>(0xFF << (x + 7 - right));
    write_bits(x, y, bits);
  }
}

// The four plane bytes at byte column x / 8 of row y, plane 0 first.
void read_planes(int x, int y, uint8_t planes[4]) {
  for (int p = 0; p < 4; ++p) {
    graphics_register(4, static_cast<uint8_t>(p));
    planes[p] = *vram(x, y);
  }
}

int pixel_of(const uint8_t planes[4], int x) {
  const int bit = 7 - (x & 7);
  int v = 0;
  for (int p = 0; p < 4; ++p) v |= ((planes[p] >> bit) & 1) << p;
  return v;
}

// The VGA as the flood fill sees it, in read mode 1 with the border colour to compare: one read
// tells which of 8 pixels hold it. Its store is a block of conventional memory through GS.
class FillScreen {
 public:
  uint8_t border(int y, int column) { return *vram(column * 8, y); }
  void paint(int y, int left, int right) { span(left, right, y); }
  void reach(uint16_t block) { segment_ = block; }
  uint8_t get(uint32_t at) {
    kervo::com::set_gs(segment_);
    return *kervo::com::gs_at(at);
  }
  void put(uint32_t at, uint8_t value) {
    kervo::com::set_gs(segment_);
    *kervo::com::gs_at(at) = value;
  }

 private:
  uint16_t segment_ = 0;
};

kervo::FloodStore flood_store;

}  // namespace

void initgraph(int* /*driver*/, int* /*mode*/, const char* /*path*/) {
  kervo::com::Regs r;
  r.ax = 0x0012;
  kervo::com::call<0x10>(r);
  kervo::com::graphics_on = true;
  colour = 15;
  fill_colour = 15;
  text_size = {};
}

void closegraph() {
  if (!kervo::com::graphics_on) return;
  kervo::com::Regs r;
  r.ax = 0x0003;
  kervo::com::call<0x10>(r);
  kervo::com::graphics_on = false;
}

void setcolor(int c) {
  colour = c & 0x0F;
}

void setfillstyle(int /*pattern*/, int c) {
  fill_colour = c & 0x0F;
}

void bar(int left, int top, int right, int bottom) {
  if (left > right) {
    const int t = left;
    left = right;
    right = t;
  }
  if (top > bottom) {
    const int t = top;
    top = bottom;
    bottom = t;
  }
  const kervo::Rect c = kervo::intersect({left, top, right, bottom}, kervo::screen_rect());
  if (c.empty()) return;
  pen(fill_colour);
  for (int y = c.top; y <= c.bottom; ++y) span(c.left, c.right, y);
}

void line(int x1, int y1, int x2, int y2) {
  pen(colour);
  kervo::draw_line(x1, y1, x2, y2, plot);
}

void rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void settextstyle(int /*font*/, int /*direction*/, int charsize) {
  text_size.charsize = charsize;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  text_size.set_user(multx, divx, multy, divy);
}

void outtextxy(int x, int y, const char* text) {
  pen(colour);
  kervo::draw_text(x, y, text, text_size.scale(), plot);
}

int textwidth(const char* text) {
  return kervo::font::text_width(std::strlen(text), text_size.scale());
}

int textheight(const char* /*text*/) {
  return kervo::font::text_height(text_size.scale());
}

unsigned getpixel(int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  kervo::com::set_fs(0xA000);
  uint8_t planes[4];
  read_planes(x, y, planes);
  return static_cast<unsigned>(pixel_of(planes, x));
}

void floodfill(int x, int y, int border) {
  pen(fill_colour);
  graphics_register(2, static_cast<uint8_t>(border & 0x0F));  // the colour compared
  graphics_register(7, 0x0F);                                 // in all four planes
  graphics_register(5, 0x08);                                 // read mode 1, write mode 0
  FillScreen screen;
  kervo::flood_fill(screen, flood_store, x, y);
  graphics_register(5, 0);  // read mode 0, as getpixel and getimage read
}

unsigned imagesize(int left, int top, int right, int bottom) {
  return kervo::image_size(left, top, right, bottom);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  const int w = right - left + 1 > 0 ? right - left + 1 : 0;
  const int h = bottom - top + 1 > 0 ? bottom - top + 1 : 0;
  kervo::put_image_header(bitmap, w, h);
  uint8_t* p = static_cast<uint8_t*>(bitmap) + kervo::kImageHeader;
  kervo::com::set_fs(0xA000);
  for (int row = 0; row < h; ++row) {
    const int y = top + row;
    uint8_t planes[4] = {};
    int loaded = -1;  // the byte column in planes
    auto at = [&](int x) {
      if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
      if (x / 8 != loaded) {
        read_planes(x, y, planes);
        loaded = x / 8;
      }
      return pixel_of(planes, x);
    };
    for (int col = 0; col < w; col += 2) {
      const int hi = at(left + col);
      const int lo = col + 1 < w ? at(left + col + 1) : 0;
      *p++ = static_cast<uint8_t>((hi << 4) | lo);
    }
  }
}

void putimage(int left, int top, const void* bitmap, int /*op*/, size_t bytes) {
  int w = 0, h = 0;
  if (!kervo::image_header(bitmap, bytes, &w, &h)) return;
  if (left >= kScreenWidth || top >= kScreenHeight || left <= -w || top <= -h) return;
  const uint8_t* rows = static_cast<const uint8_t*>(bitmap) + kervo::kImageHeader;
  const size_t row_bytes = static_cast<size_t>((w + 1) / 2);
  const kervo::Rect drawn =
      kervo::intersect({left, top, left + w - 1, top + h - 1}, kervo::screen_rect());
  pen(0);
  graphics_register(1, 0);  // the planes take the written data, not set/reset
  for (int y = drawn.top; y <= drawn.bottom; ++y) {
    const uint8_t* src = rows + static_cast<size_t>(y - top) * row_bytes;
    for (int x0 = drawn.left & ~7; x0 <= drawn.right; x0 += 8) {
      uint8_t bits = 0, planes[4] = {};
      for (int x = x0; x < x0 + 8; ++x) {
        if (x < drawn.left || x > drawn.right) continue;
        const int col = x - left;
        const int v = (col & 1) ? (src[col / 2] & 0x0F) : (src[col / 2] >> 4);
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        bits |= bit;
        for (int p = 0; p < 4; ++p) {
          if ((v >> p) & 1) planes[p] |= bit;
        }
      }
      graphics_register(8, bits);
      kervo::com::fs_byte* q = vram(x0, y);
      (void)*q;
      for (int p = 0; p < 4; ++p) {
        map_mask(static_cast<uint8_t>(1 << p));
        *q = planes[p];
      }
    }
  }
  map_mask(0x0F);
}

bool imagedims(const void* bitmap, size_t bytes, int* width, int* height) {
  return kervo::image_header(bitmap, bytes, width, height);
}

bool imagefits(int left, int top, const void* bitmap, size_t bytes) {
  return kervo::image_fits(left, top, bitmap, bytes);
}
