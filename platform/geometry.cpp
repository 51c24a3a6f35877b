#include "platform/geometry.h"

namespace kervo {

namespace {
int lower(int a, int b) {
  return a < b ? a : b;
}
int higher(int a, int b) {
  return a > b ? a : b;
}
}  // namespace

Rect intersect(const Rect& a, const Rect& b) {
  return {higher(a.left, b.left), higher(a.top, b.top), lower(a.right, b.right),
          lower(a.bottom, b.bottom)};
}

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {lower(a.left, b.left), lower(a.top, b.top), higher(a.right, b.right),
          higher(a.bottom, b.bottom)};
}

}  // namespace kervo
