#include "platform/pc/screenshot.h"

#include "platform/pc/machine.h"

namespace kervo {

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
