#include "platform/desktop/image.h"

#include "platform/pc/machine.h"

namespace kervo {

Image enlarge(const Image& from, const Rect& crop, int scale) {
  Image out;
  out.width = crop.width() * scale;
  out.height = crop.height() * scale;
  out.argb.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.argb.push_back(from.argb[static_cast<size_t>((crop.top + y / scale) * from.width +
                                                       crop.left + x / scale)]);
    }
  }
  return out;
}

Image screenshot(const Machine& m, bool with_pointer) {
  Image img;
  img.width = kScreenWidth;
  img.height = kScreenHeight;
  img.argb.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  if (with_pointer) {
    m.compose(screen_rect(), img.argb.data(), kScreenWidth);
  } else {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        img.argb[static_cast<size_t>(y) * kScreenWidth + x] = m.colours.argb(m.screen.get(x, y));
      }
    }
  }
  return img;
}

}  // namespace kervo
