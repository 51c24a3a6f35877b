/*
 * Cuts a rectangle, which must lie within the picture, out of it and enlarges it by whole pixels.
 */
#include "platform/desktop/image.h"

#include <cstddef>

namespace kervo {

Image enlarge(const Image& from, const Rect& crop, int scale) {
  Image out;
  out.width = crop.width() * scale;
  out.height = crop.height() * scale;
  out.argb.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Integer division repeats the source pixel: at scale 3, x = 3 to 5 reads column crop.left +
      // 1.
      out.argb.push_back(from.argb[static_cast<size_t>((crop.top + y / scale) * from.width +
                                                       crop.left + x / scale)]);
    }
  }
  return out;
}

}  // namespace kervo
