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
// flood fill, 8 at a time against the border colour in read mode 1. Whole bytes go in runs (rep
// movsb and stosb) with the bit mask open: only the bytes at the ends of a span need the
// latches, loaded by a read, to keep the pixels beside it.

using kervo::kScreenHeight;
using kervo::kScreenWidth;
using kervo::com::out_word;

namespace {

constexpr int kRowBytes = 80;

int colour = 15;
int fill_colour = 15;
kervo::TextSize text_size;

// A register of the graphics controller or the sequencer: its index and its value in one write.
void graphics_register(uint8_t index, uint8_t value) {
  out_word(0x3CE, static_cast<uint16_t>(value << 8 | index));
}
void map_mask(uint8_t planes) {
  out_word(0x3C4, static_cast<uint16_t>(planes << 8 | 2));
}
uint32_t vram_at(int column, int y) {
  return static_cast<uint32_t>(y * kRowBytes + column);
}
kervo::com::fs_byte* vram(int x, int y) {
  return kervo::com::fs_at(vram_at(x / 8, y));
}

constexpr uint16_t kVram = 0xA000;

// n bytes from `at` on in the segment `segment`, set to `value` or written from `from`; n bytes of
// the VGA's memory from `at` on (FS) read into `to`. ES is the program's segment at the call, as
// the compiler's own string moves take it.
void far_fill(uint16_t segment, uint32_t at, uint32_t n, uint8_t value) {
  asm volatile(
      "pushw %%es\n\t"
      "movw %w3, %%es\n\t"
      "rep stosb %%al, %%es:(%%edi)\n\t"
      "popw %%es"
      : "+D"(at), "+c"(n)
      : "a"(value), "r"(segment)
      : "memory");
}
// n bytes from `at` on in the segment `segment` set to 0, and n in each of the rows - 1 rows of
// the flood fill's marks after (rows 1 or more), with ES set once; ES is then the program's
// segment again, as DS. Nothing is pushed before the operands' last use: some are on the stack.
void far_clear_rows(uint16_t segment, uint32_t at, uint32_t n, uint32_t rows) {
  uint32_t di = 0, cx = 0;
  asm volatile(
      "movw %w[segment], %%es\n"
      "1:\n\t"
      "movl %[at], %%edi\n\t"
      "movl %[n], %%ecx\n\t"
      "rep stosb %%al, %%es:(%%edi)\n\t"
      "addl %[row], %[at]\n\t"
      "decl %[rows]\n\t"
      "jnz 1b\n\t"
      "pushw %%ds\n\t"
      "popw %%es"
      : [at] "+r"(at), [rows] "+r"(rows), "=&D"(di), "=&c"(cx)
      : [n] "rm"(n), [segment] "rm"(segment), [row] "i"(kervo::kFloodRowBytes), "a"(0)
      : "memory", "cc");
}
void far_write(uint16_t segment, uint32_t at, const uint8_t* from, uint32_t n) {
  asm volatile(
      "pushw %%es\n\t"
      "movw %w3, %%es\n\t"
      "rep movsb %%ds:(%%esi), %%es:(%%edi)\n\t"
      "popw %%es"
      : "+D"(at), "+S"(from), "+c"(n)
      : "r"(segment)
      : "memory");
}
void vram_read(uint32_t at, uint8_t* to, uint32_t n) {
  asm volatile("rep movsb %%fs:(%%esi), %%es:(%%edi)" : "+D"(to), "+S"(at), "+c"(n) : : "memory");
}

// Write mode 0, all planes, the set/reset colour c for every plane.
void pen(int c) {
  kervo::com::set_fs(kVram);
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

// The pixels of x's byte that lie at or right of x, and at or left of x.
uint8_t from_bits(int x) {
  return static_cast<uint8_t>(0xFF >> (x & 7));
}
uint8_t to_bits(int x) {
  return static_cast<uint8_t>(0xFF << (7 - (x & 7)));
}

// Columns left..right of row y, on the screen, in the pen's colour: the end bytes through the
// latches, the whole bytes between in one run.
void span(int left, int right, int y) {
  int first = left / 8;
  const int last = right / 8;
  if (first == last) {
    write_bits(left, y, from_bits(left) & to_bits(right));
    return;
  }
  if ((left & 7) != 0) write_bits(left, y, from_bits(left)), ++first;
  const int whole = (right & 7) == 7 ? last + 1 : last;
  if (whole > first) {
    graphics_register(8, 0xFF);
    far_fill(kVram, vram_at(first, y), static_cast<uint32_t>(whole - first), 0xFF);
  }
  if (whole == last) write_bits(right, y, to_bits(right));
}

// Rows top..bottom of column x, on the screen, in the pen's colour.
void column(int x, int top, int bottom) {
  graphics_register(8, static_cast<uint8_t>(0x80 >> (x & 7)));
  for (int y = top; y <= bottom; ++y) {
    kervo::com::fs_byte* p = vram(x, y);
    (void)*p;
    *p = 0xFF;
  }
}

// The pixel at (x, y) on the screen, from its byte in each plane.
unsigned pixel_at(int x, int y) {
  const int bit = 7 - (x & 7);
  unsigned v = 0;
  for (int p = 0; p < 4; ++p) {
    graphics_register(4, static_cast<uint8_t>(p));
    v |= ((*vram(x, y) >> bit) & 1u) << p;
  }
  return v;
}

// Packed pixels (two a byte, the left one in the high nibble) and planes, 8 pixels at a time:
// a plane's byte spread to bit p of each pixel of 4 packed bytes (as a little-endian word), and
// a packed byte's 2 pixels gathered into bits 7 and 6 of each plane's byte (plane p in bits 8p
// to 8p + 7 of the word).
struct Tables {
  uint32_t spread[256];
  uint32_t gather[256];
};
constexpr Tables kTables = [] {
  Tables t{};
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned i = 0; i < 8; ++i) {
      if ((b & (0x80u >> i)) != 0) t.spread[b] |= 1u << ((i / 2) * 8 + (i % 2 == 0 ? 4 : 0));
    }
    for (unsigned p = 0; p < 4; ++p) {
      if (((b >> 4) >> p) & 1) t.gather[b] |= 0x80u << (8 * p);
      if ((b >> p) & 1) t.gather[b] |= 0x40u << (8 * p);
    }
  }
  return t;
}();

// Packed pixels for a row's whole bytes, or for any 640 pixels of an image's row (321 bytes), and
// a spare byte for a shift by a pixel.
constexpr int kRowPacked = kRowBytes * 4 + 2;

// n pixels from pixel `from` of the packed row `src` to pixel `to` of `dst`, whose other pixels
// in the bytes it writes are 0. `src` has a spare byte: a shift by a pixel is done in it.
void copy_pixels(uint8_t* dst, int to, uint8_t* src, int from, int n, int src_bytes) {
  if (n <= 0) return;
  if (((to ^ from) & 1) != 0) {
    src[src_bytes] = 0;
    for (int i = src_bytes; i > 0; --i) {
      src[i] = static_cast<uint8_t>(src[i - 1] << 4 | src[i] >> 4);
    }
    src[0] = static_cast<uint8_t>(src[0] >> 4);
    ++from;
  }
  if ((from & 1) != 0) {
    dst[to / 2] = src[from / 2] & 0x0F;
    ++from, ++to, --n;
  }
  std::memcpy(dst + to / 2, src + from / 2, static_cast<size_t>(n / 2));
  if ((n & 1) != 0) dst[(to + n) / 2] = src[(from + n) / 2] & 0xF0;
}

// The VGA as the flood fill sees it, in read mode 1 with the border colour to compare: one read
// tells which of 8 pixels hold it. Its store is a block of conventional memory through GS, which
// nothing else moves while the fill runs.
class FillScreen {
 public:
  uint8_t border(int y, int column) { return *kervo::com::fs_at(vram_at(column, y)); }
  // In write mode 3 with the bit mask open, the byte written is the mask of the pixels that take
  // the set/reset colour: a span needs no port written. The latches, loaded by a read, keep the
  // other pixels of the bytes at its ends.
  void paint(int y, int first, int last, uint8_t first_bits, uint8_t last_bits) {
    const uint32_t row = static_cast<uint32_t>(y) * kRowBytes;
    kervo::com::fs_byte* p = kervo::com::fs_at(row + static_cast<uint32_t>(first));
    kervo::com::fs_byte* const end = kervo::com::fs_at(row + static_cast<uint32_t>(last));
    if (p != end) {
      (void)*p;
      *p = first_bits;
      while (++p != end) *p = 0xFF;
      first_bits = 0xFF;
    }
    (void)*p;
    *p = first_bits & last_bits;
  }
  void reach(uint16_t block) {
    block_ = block;
    kervo::com::set_gs(block);
  }
  uint8_t get(uint32_t at) { return *kervo::com::gs_at(at); }
  void put(uint32_t at, uint8_t value) { *kervo::com::gs_at(at) = value; }
  uint32_t get32(uint32_t at) { return *kervo::com::gs_dword_at(at); }
  void put32(uint32_t at, uint32_t value) { *kervo::com::gs_dword_at(at) = value; }
  void clear(uint32_t at, int bytes, int rows) {
    far_clear_rows(block_, at, static_cast<uint32_t>(bytes), static_cast<uint32_t>(rows));
  }

 private:
  uint16_t block_ = 0;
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

// A level or upright line is the same pixels as draw_line gives, a span or a column at a time.
void line(int x1, int y1, int x2, int y2) {
  pen(colour);
  if (y1 == y2 || x1 == x2) {
    const kervo::Rect r = kervo::intersect(
        {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1},
        kervo::screen_rect());
    if (r.empty()) return;
    if (y1 == y2) {
      span(r.left, r.right, r.top);
    } else {
      column(r.left, r.top, r.bottom);
    }
    return;
  }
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
  kervo::com::set_fs(kVram);
  return pixel_at(x, y);
}

void floodfill(int x, int y, int border) {
  pen(fill_colour);
  graphics_register(2, static_cast<uint8_t>(border & 0x0F));  // the colour compared
  graphics_register(7, 0x0F);                                 // in all four planes
  graphics_register(5, 0x0B);                                 // read mode 1, write mode 3
  graphics_register(8, 0xFF);
  FillScreen screen;
  kervo::flood_fill(screen, flood_store, x, y);
  graphics_register(5, 0);  // read mode 0, as getpixel and getimage read
}

unsigned imagesize(int left, int top, int right, int bottom) {
  return kervo::image_size(left, top, right, bottom);
}

// A row at a time: each plane's bytes in one run, spread into packed pixels 8 at a time.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
  const int w = right - left + 1 > 0 ? right - left + 1 : 0;
  const int h = bottom - top + 1 > 0 ? bottom - top + 1 : 0;
  kervo::put_image_header(bitmap, w, h);
  uint8_t* p = static_cast<uint8_t*>(bitmap) + kervo::kImageHeader;
  const size_t row_bytes = static_cast<size_t>((w + 1) / 2);
  std::memset(p, 0, row_bytes * static_cast<size_t>(h));
  const kervo::Rect shown =
      kervo::intersect({left, top, left + w - 1, top + h - 1}, kervo::screen_rect());
  if (shown.empty()) return;
  kervo::com::set_fs(kVram);
  const int first = shown.left / 8, n = shown.right / 8 - first + 1;
  for (int y = shown.top; y <= shown.bottom; ++y) {
    uint8_t planes[4][kRowBytes];
    for (int q = 0; q < 4; ++q) {
      graphics_register(4, static_cast<uint8_t>(q));
      vram_read(vram_at(first, y), planes[q], static_cast<uint32_t>(n));
    }
    // As words, each 8 pixels in the byte order of a little-endian PC.
    uint32_t packed[(kRowPacked + 3) / 4];
    for (int c = 0; c < n; ++c) {
      packed[c] = kTables.spread[planes[0][c]] | kTables.spread[planes[1][c]] << 1 |
                  kTables.spread[planes[2][c]] << 2 | kTables.spread[planes[3][c]] << 3;
    }
    copy_pixels(p + static_cast<size_t>(y - top) * row_bytes, shown.left - left,
                reinterpret_cast<uint8_t*>(packed), shown.left - first * 8,
                shown.right - shown.left + 1, 4 * n);
  }
}

// A row at a time: the packed pixels gathered into each plane's bytes, 8 pixels at a time; the
// whole bytes each plane's in one run, the bytes at the ends through the latches.
void putimage(int left, int top, const void* bitmap, int /*op*/, size_t bytes) {
  int w = 0, h = 0;
  if (!kervo::image_header(bitmap, bytes, &w, &h)) return;
  if (left >= kScreenWidth || top >= kScreenHeight || left <= -w || top <= -h) return;
  const uint8_t* rows = static_cast<const uint8_t*>(bitmap) + kervo::kImageHeader;
  const size_t row_bytes = static_cast<size_t>((w + 1) / 2);
  const kervo::Rect drawn =
      kervo::intersect({left, top, left + w - 1, top + h - 1}, kervo::screen_rect());
  const int first = drawn.left / 8, last = drawn.right / 8, n = last - first + 1;
  // The pixels drawn of the end bytes, one byte being both ends; the bytes drawn whole.
  uint8_t left_bits = from_bits(drawn.left), right_bits = to_bits(drawn.right);
  if (first == last) left_bits &= right_bits, right_bits = 0xFF;
  const int whole_first = left_bits == 0xFF ? first : first + 1;
  const int whole_end = right_bits == 0xFF ? last + 1 : last;
  // The bytes of an image's row that hold the pixels drawn.
  const int skip = drawn.left - left, src_first = skip / 2;
  const int src_bytes = (drawn.right - left) / 2 - src_first + 1;
  pen(0);
  graphics_register(1, 0);  // the planes take the written data, not set/reset
  for (int y = drawn.top; y <= drawn.bottom; ++y) {
    uint8_t src[kRowPacked];
    std::memcpy(src, rows + static_cast<size_t>(y - top) * row_bytes + src_first,
                static_cast<size_t>(src_bytes));
    uint8_t packed[kRowPacked] = {};
    copy_pixels(packed, drawn.left - first * 8, src, skip & 1, drawn.right - drawn.left + 1,
                src_bytes);
    uint8_t planes[4][kRowBytes];
    for (int c = 0; c < n; ++c) {
      const uint8_t* b = packed + 4 * c;
      const uint32_t v = kTables.gather[b[0]] | kTables.gather[b[1]] >> 2 |
                         kTables.gather[b[2]] >> 4 | kTables.gather[b[3]] >> 6;
      for (int q = 0; q < 4; ++q) planes[q][c] = static_cast<uint8_t>(v >> (8 * q));
    }
    // An end byte: the latches keep the pixels beside the image.
    auto end_byte = [&](int c, uint8_t bits) {
      graphics_register(8, bits);
      kervo::com::fs_byte* at = kervo::com::fs_at(vram_at(c, y));
      (void)*at;
      for (int q = 0; q < 4; ++q) {
        map_mask(static_cast<uint8_t>(1 << q));
        *at = planes[q][c - first];
      }
    };
    if (left_bits != 0xFF) end_byte(first, left_bits);
    if (right_bits != 0xFF) end_byte(last, right_bits);
    if (whole_end > whole_first) {
      graphics_register(8, 0xFF);
      for (int q = 0; q < 4; ++q) {
        map_mask(static_cast<uint8_t>(1 << q));
        far_write(kVram, vram_at(whole_first, y), planes[q] + (whole_first - first),
                  static_cast<uint32_t>(whole_end - whole_first));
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
