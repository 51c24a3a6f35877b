// Image blocks at coordinates far off the screen, out to the ends of int: never drawn, never
// said to fit, and no coordinate arithmetic may overflow (the sanitizer build checks that).

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/graphics.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using FaultsBlocks = Pc;

TEST_F(FaultsBlocks, FarOffTheScreenNothingIsDrawnAndNothingFits) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) m.screen.set(x, y, (x + y) & 15);
  }
  const Pixels before = pixels(m);
  struct Size {
    int w, h;
  };
  const int far[] = {INT_MIN, INT_MIN + 1, -65536, -65535, 640, 65535, INT_MAX - 65535, INT_MAX};
  for (Size s : {Size{1, 1}, Size{102, 69}, Size{65535, 1}, Size{1, 65535}}) {
    std::vector<uint8_t> block(GraphicsSurface::image_bytes(s.w, s.h), 0x77);
    block[0] = static_cast<uint8_t>(s.w);
    block[1] = static_cast<uint8_t>(s.w >> 8);
    block[2] = static_cast<uint8_t>(s.h);
    block[3] = static_cast<uint8_t>(s.h >> 8);
    for (int a : far) {
      for (int b : {0, 100, a}) {
        for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
          SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << " at " << x << ", " << y);
          EXPECT_FALSE(imagefits(x, y, block.data(), block.size()));
          putimage(x, y, block.data(), COPY_PUT, block.size());
          ASSERT_EQ(compare(m, before, "far-off-block"), "same");
        }
      }
    }
  }
  std::vector<uint8_t> pixel{1, 0, 1, 0, 0x30};
  EXPECT_TRUE(imagefits(639, 479, pixel.data(), pixel.size()));
  EXPECT_FALSE(imagefits(640, 479, pixel.data(), pixel.size()));
  putimage(639, 479, pixel.data(), COPY_PUT, pixel.size());
  EXPECT_EQ(getpixel(639, 479), 3u);
}

}  // namespace
}  // namespace kervo::test
