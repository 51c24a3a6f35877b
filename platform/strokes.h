#pragma once

#include "platform/font.h"

namespace kervo {

// The line and text rasterisers that every screen of the graphics library shares, so that the
// emulated screen and the VGA draw the same pixels. plot(x, y) is called for each pixel, on the
// screen or not: the caller clips.

// Bresenham, both ends drawn.
template <class Plot>
void draw_line(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2, sx = x1 < x2 ? 1 : -1;
  const int dy = y2 > y1 ? y1 - y2 : y2 - y1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// The stroked font's polylines for text with its top-left corner at (x, y).
template <class Plot>
void draw_text(int x, int y, const char* text, const font::Scale& s, Plot&& plot) {
  for (int i = 0; text[i] != '\0'; ++i) {
    const int pen = x + font::pen_offset(i, s);
    const char* g = font::glyph(static_cast<unsigned char>(text[i]));
    while (*g != '\0') {
      int px = 0, py = 0;
      bool first = true;
      while (g[0] >= '0' && g[0] <= '9' && g[1] >= '0' && g[1] <= '9') {
        const int nx = pen + font::scale_x(g[0] - '0', s);
        const int ny = y + font::scale_y(g[1] - '0', s);
        if (first) {
          plot(nx, ny);
        } else {
          draw_line(px, py, nx, ny, plot);
        }
        px = nx;
        py = ny;
        first = false;
        g += 2;
      }
      if (*g != '\0') ++g;  // the space between polylines
    }
  }
}

// The text size that settextstyle and setusercharsize select: a whole-number size, or with size
// 0 the user's ratios.
struct TextSize {
  int charsize = 1;
  font::Scale user;

  void set_user(int multx, int divx, int multy, int divy) {
    if (divx <= 0 || divy <= 0 || multx < 0 || multy < 0) return;
    user = {multx, divx, multy, divy};
  }
  font::Scale scale() const {
    if (charsize == 0) return user;
    const int n = charsize > 1 ? charsize : 1;
    return {n, 1, n, 1};
  }
};

}  // namespace kervo
