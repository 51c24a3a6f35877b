#include "platform/graphics.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/flood.h"
#include "platform/pc/flood_bytes.h"
#include "platform/pc/machine.h"

using kervo::machine;

namespace {

kervo::GraphicsSurface& drawing() {
  machine().note_drawing();
  return machine().graphics;
}

static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

// The framebuffer as the flood fill sees it, its store in the machine's far memory.
class FillScreen : public kervo::FloodBytes {
 public:
  FillScreen(kervo::Machine& m, int border)
      : FloodBytes(m),
        m_(m),
        border_(static_cast<uint64_t>(border & 0x0F)),
        colour_(m.graphics.fill_colour()) {}
  // Eight pixels at once: each holds 4 bits, so a byte that equals the border has none set after
  // the exclusive or; its lowest bit becomes 1, and the multiply gathers those bits, the leftmost
  // pixel's into bit 7.
  uint8_t border(int y, int column) const {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kGather =
        std::endian::native == std::endian::little ? 0x8040201008040201u : 0x0102040810204080u;
    uint64_t w;
    std::memcpy(&w, m_.screen.row(y) + column * 8, sizeof w);
    w ^= kOnes * border_;
    w = ~(w | w >> 1 | w >> 2 | w >> 3) & kOnes;
    return static_cast<uint8_t>(w * kGather >> 56);
  }
  void paint(int y, int first, int last, uint8_t first_bits, uint8_t last_bits) {
    m_.screen.fill({first * 8 + kervo::flood::leftmost(first_bits), y,
                    last * 8 + kervo::flood::rightmost(last_bits), y},
                   colour_);
  }

 private:
  kervo::Machine& m_;
  const uint64_t border_;
  const int colour_;
};

}  // namespace

void initgraph(int* /*driver*/, int* /*mode*/, const char* /*path*/) {
  kervo::Machine& m = machine();
  m.graphics.reset();
  m.colours.reset();
  if (!m.screen_open) m.host.open_screen(m);
  m.screen_open = true;
}

void closegraph() {
  kervo::Machine& m = machine();
  if (m.screen_open) m.host.close_screen(m);
  m.screen_open = false;
}

void setcolor(int colour) {
  machine().graphics.setcolor(colour);
}
void setfillstyle(int pattern, int colour) {
  machine().graphics.setfillstyle(pattern, colour);
}
void bar(int left, int top, int right, int bottom) {
  drawing().bar(left, top, right, bottom);
}
void rectangle(int left, int top, int right, int bottom) {
  drawing().rectangle(left, top, right, bottom);
}
void line(int x1, int y1, int x2, int y2) {
  drawing().line(x1, y1, x2, y2);
}
void settextstyle(int font, int direction, int charsize) {
  machine().graphics.settextstyle(font, direction, charsize);
}
void setusercharsize(int multx, int divx, int multy, int divy) {
  machine().graphics.setusercharsize(multx, divx, multy, divy);
}
void outtextxy(int x, int y, const char* text) {
  drawing().outtextxy(x, y, text);
}
int textwidth(const char* text) {
  return machine().graphics.textwidth(text);
}
int textheight(const char* text) {
  return machine().graphics.textheight(text);
}
unsigned getpixel(int x, int y) {
  return static_cast<unsigned>(machine().graphics.getpixel(x, y));
}
void floodfill(int x, int y, int border) {
  kervo::Machine& m = machine();
  m.note_drawing();
  FillScreen screen(m, border);
  kervo::flood_fill(screen, m.graphics.flood_store, x, y);
}
unsigned imagesize(int left, int top, int right, int bottom) {
  return machine().graphics.imagesize(left, top, right, bottom);
}
// Counted like drawing: on the real screen the pointer is in the picture and would be copied.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
  drawing().getimage(left, top, right, bottom, bitmap);
}
void putimage(int left, int top, const void* bitmap, int /*op*/, size_t bytes) {
  drawing().putimage(left, top, bitmap, bytes);
}

bool imagedims(const void* bitmap, size_t bytes, int* width, int* height) {
  return kervo::GraphicsSurface::image_header(bitmap, bytes, width, height);
}
bool imagefits(int left, int top, const void* bitmap, size_t bytes) {
  return machine().graphics.imagefits(left, top, bitmap, bytes);
}
