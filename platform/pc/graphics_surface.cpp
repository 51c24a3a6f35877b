/*
 * Draws into the framebuffer with the current colours and text size, and copies pixels to and from
 * packed image blocks. Lines and text go pixel by pixel through plot, which drops what lies off
 * the screen, while bars and putimage clip a whole rectangle first. What is drawn joins the
 * framebuffer's changed area.
 */
#include "platform/pc/graphics_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kervo {

void GraphicsSurface::reset() {
  fb_.clear();
  colour_ = 15;
  fill_pattern_ = 1;
  fill_colour_ = 15;
  text_size_ = {};
}

void GraphicsSurface::settextstyle(int /*font*/, int /*direction*/, int charsize) {
  // Every text is horizontal in the one stroked font; only the size differs.
  text_size_.charsize = charsize;
}

void GraphicsSurface::bar(int left, int top, int right, int bottom) {
  // The corners may come in either order; the rectangle passed to fill needs them sorted.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  fb_.fill({left, top, right, bottom}, fill_colour_);
}

void GraphicsSurface::rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void GraphicsSurface::line(int x1, int y1, int x2, int y2) {
  draw_line(x1, y1, x2, y2, [this](int x, int y) { plot(x, y, colour_); });
}

void GraphicsSurface::outtextxy(int x, int y, const char* text) {
  draw_text(x, y, text, text_scale(), [this](int px, int py) { plot(px, py, colour_); });
}

int GraphicsSurface::textwidth(const char* text) const {
  return font::text_width(std::strlen(text), text_scale());
}

int GraphicsSurface::textheight(const char* /*text*/) const {
  return font::text_height(text_scale());
}

int GraphicsSurface::getpixel(int x, int y) const {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  return fb_.get(x, y);
}

void GraphicsSurface::putpixel(int x, int y, int c) {
  plot(x, y, c);
}

unsigned GraphicsSurface::imagesize(int left, int top, int right, int bottom) const {
  return image_size(left, top, right, bottom);
}

void GraphicsSurface::getimage(int left, int top, int right, int bottom, void* block) const {
  const int w = std::max(0, right - left + 1), h = std::max(0, bottom - top + 1);
  put_image_header(block, w, h);
  uint8_t* p = static_cast<uint8_t*>(block) + kImageHeader;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; col += 2) {
      int hi = getpixel(left + col, top + row);
      // Two pixels share a byte, the left one in the high half. Each row starts on a new byte, so
      // an odd width pads with 0: 5 pixels take 3 bytes. Pixels off the screen read as 0.
      int lo = col + 1 < w ? getpixel(left + col + 1, top + row) : 0;
      *p++ = static_cast<uint8_t>((hi << 4) | lo);
    }
  }
}

bool GraphicsSurface::putimage(int left, int top, const void* block, size_t bytes) {
  int w = 0, h = 0;
  // This comes before any pixel is read, because w and h are taken from the block itself and the
  // loops below index by them.
  if (!image_header(block, bytes, &w, &h)) return false;
  // Wholly off the screen: nothing to draw, and the far edges might not be representable.
  if (left >= kScreenWidth || top >= kScreenHeight || left <= -w || top <= -h) return true;
  const uint8_t* p = static_cast<const uint8_t*>(block) + kImageHeader;
  const size_t row_bytes = static_cast<size_t>((w + 1) / 2);
  const Rect drawn = intersect({left, top, left + w - 1, top + h - 1}, screen_rect());
  for (int y = drawn.top; y <= drawn.bottom; ++y) {
    const uint8_t* src = p + static_cast<size_t>(y - top) * row_bytes;
    uint8_t* dst = fb_.mutable_row(y);
    for (int x = drawn.left; x <= drawn.right; ++x) {
      // Columns count from the image's own left edge, so clipping skips source pixels: with left
      // at -3, x 0 is column 3, the low half of src[1].
      int col = x - left;
      uint8_t b = src[col / 2];
      dst[x] = (col & 1) ? (b & 0x0F) : (b >> 4);
    }
  }
  // Writes through mutable_row mark nothing as changed, unlike set and fill.
  if (!drawn.empty()) fb_.touch(drawn);
  return true;
}

}  // namespace kervo
