#include "platform/pc/graphics_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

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

void GraphicsSurface::floodfill(int x, int y, int border) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  border &= 0x0F;
  if (fb_.get(x, y) == border) return;

  // Scanline fill with an explicit stack; a stamp per pixel tells what this fill has visited,
  // so pixels that already hold the fill colour are filled through, not taken for borders.
  constexpr size_t kPixels = size_t{kScreenWidth} * kScreenHeight;
  if (!visit_stamp_) {
    visit_stamp_.reset(static_cast<uint32_t*>(std::calloc(kPixels, sizeof(uint32_t))));
    if (!visit_stamp_) throw std::bad_alloc();
  }
  if (++stamp_ == 0) {
    std::fill_n(visit_stamp_.get(), kPixels, 0u);
    stamp_ = 1;
  }
  auto open = [&](int px, int py) {
    return fb_.get(px, py) != border && visit_stamp_[py * kScreenWidth + px] != stamp_;
  };

  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int lx = sx, rx = sx;
    while (lx > 0 && open(lx - 1, sy)) --lx;
    while (rx < kScreenWidth - 1 && open(rx + 1, sy)) ++rx;
    for (int px = lx; px <= rx; ++px) visit_stamp_[sy * kScreenWidth + px] = stamp_;
    fb_.fill({lx, sy, rx, sy}, fill_colour_);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool in_run = false;
      for (int px = lx; px <= rx; ++px) {
        bool o = open(px, ny);
        if (o && !in_run) stack.emplace_back(px, ny);
        in_run = o;
      }
    }
  }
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
      int lo = col + 1 < w ? getpixel(left + col + 1, top + row) : 0;
      *p++ = static_cast<uint8_t>((hi << 4) | lo);
    }
  }
}

bool GraphicsSurface::putimage(int left, int top, const void* block, size_t bytes) {
  int w = 0, h = 0;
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
      int col = x - left;
      uint8_t b = src[col / 2];
      dst[x] = (col & 1) ? (b & 0x0F) : (b >> 4);
    }
  }
  if (!drawn.empty()) fb_.touch(drawn);
  return true;
}

}  // namespace kervo
