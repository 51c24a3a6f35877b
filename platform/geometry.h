#pragma once

namespace kervo {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// An inclusive pixel rectangle; empty when right < left or bottom < top.
struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool empty() const { return right < left || bottom < top; }
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

Rect intersect(const Rect& a, const Rect& b);
Rect unite(const Rect& a, const Rect& b);
inline Rect screen_rect() {
  return {0, 0, kScreenWidth - 1, kScreenHeight - 1};
}

}  // namespace kervo
