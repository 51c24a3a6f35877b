#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/flood.h"
#include "platform/font.h"
#include "platform/image_block.h"
#include "platform/pc/framebuffer.h"
#include "platform/strokes.h"

namespace kervo {

// The graphics library's drawing state and operations over the framebuffer: colours, solid
// fills, lines, stroked text, pixel read-back and image blocks. Everything is clipped to the
// screen. The flood fill is platform/flood.h's, over the framebuffer and the machine's far
// memory (graphics.cpp).
class GraphicsSurface {
 public:
  explicit GraphicsSurface(Framebuffer& fb) : fb_(fb) {}

  void reset();  // what initgraph leaves: a black screen and the default state

  void setcolor(int c) { colour_ = c & 0x0F; }
  int getcolor() const { return colour_; }
  void setfillstyle(int pattern, int c) {
    fill_pattern_ = pattern;
    fill_colour_ = c & 0x0F;
  }
  int fill_colour() const { return fill_colour_; }
  int fill_pattern() const { return fill_pattern_; }
  void settextstyle(int font, int direction, int charsize);
  void setusercharsize(int multx, int divx, int multy, int divy) {
    text_size_.set_user(multx, divx, multy, divy);
  }
  font::Scale text_scale() const { return text_size_.scale(); }

  void bar(int left, int top, int right, int bottom);
  void rectangle(int left, int top, int right, int bottom);
  void line(int x1, int y1, int x2, int y2);
  void outtextxy(int x, int y, const char* text);
  int textwidth(const char* text) const;
  int textheight(const char* text) const;
  int getpixel(int x, int y) const;
  void putpixel(int x, int y, int c);

  // Image blocks as platform/image_block.h lays them out.
  static size_t image_bytes(int width, int height) { return kervo::image_bytes(width, height); }
  unsigned imagesize(int left, int top, int right, int bottom) const;
  void getimage(int left, int top, int right, int bottom, void* block) const;
  // Draws a block of `bytes` bytes; refuses (draws nothing, returns false) a block whose header
  // does not agree with its size.
  bool putimage(int left, int top, const void* block, size_t bytes);
  bool imagefits(int left, int top, const void* block, size_t bytes) const {
    return image_fits(left, top, block, bytes);
  }
  // The block's width and height when its header agrees with its size.
  static bool image_header(const void* block, size_t bytes, int* width, int* height) {
    return kervo::image_header(block, bytes, width, height);
  }

  // The flood fill's store, kept from one fill to the next as on the real PC.
  FloodStore flood_store;

 private:
  void plot(int x, int y, int c) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) fb_.set(x, y, c);
  }

  Framebuffer& fb_;
  int colour_ = 15;
  int fill_pattern_ = 1;
  int fill_colour_ = 15;
  TextSize text_size_;
};

}  // namespace kervo
