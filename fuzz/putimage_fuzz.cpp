// putimage over an arbitrary block at arbitrary coordinates, with an arbitrary byte count: the
// input is left and top (32-bit, little-endian), the byte count (the low 22 bits of a 32-bit field)
// and then the block, which is cut or padded with zeros to that count and held in a heap block of
// exactly that size, so that reading past it is caught. The screen must then be what the block's
// own header says, or untouched when the header disagrees with the count; imagefits must tell
// exactly when the block lies wholly on the screen.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "putimage_fuzz: %s\n", what);
  std::abort();
}

uint32_t field(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const int left = static_cast<int32_t>(field(data));
  const int top = static_cast<int32_t>(field(data + 4));
  const size_t bytes = field(data + 8) & 0x3FFFFF;
  std::vector<uint8_t> block(bytes, 0);
  std::copy_n(data + 12, std::min(bytes, size - 12), block.begin());

  kervo::ScriptedHost host;
  kervo::Machine m(host);
  constexpr int kW = kervo::kScreenWidth, kH = kervo::kScreenHeight;
  static const std::vector<uint8_t> pattern = [] {
    std::vector<uint8_t> p(kW * kH);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i % kW * 3 + i / kW) & 15);
    return p;
  }();
  for (int y = 0; y < kH; ++y) std::memcpy(m.screen.mutable_row(y), &pattern[y * size_t{kW}], kW);

  // What the block says of itself, worked out here in 64 bits.
  const int64_t w = bytes >= 4 ? block[0] | block[1] << 8 : 0;
  const int64_t h = bytes >= 4 ? block[2] | block[3] << 8 : 0;
  const uint64_t wanted = w > 0 && h > 0 ? 4 + static_cast<uint64_t>((w + 1) / 2 * h) : 4;
  const bool sound = bytes >= 4 && wanted == bytes;
  const bool fits = sound && left >= 0 && top >= 0 && left + w <= kW && top + h <= kH;

  check(imagefits(left, top, block.data(), bytes) == fits, "imagefits is wrong");
  putimage(left, top, block.data(), COPY_PUT, bytes);

  std::vector<uint8_t> expected = pattern;
  if (sound) {
    const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + w, kW);
    const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + h, kH);
    for (int64_t y = y0; y < y1; ++y) {
      for (int64_t x = x0; x < x1; ++x) {
        const int64_t col = x - left;
        const uint8_t b = block[static_cast<size_t>(4 + (y - top) * ((w + 1) / 2) + col / 2)];
        expected[static_cast<size_t>(y * kW + x)] = col % 2 == 1 ? (b & 0x0F) : (b >> 4);
      }
    }
  }
  for (int y = 0; y < kH; ++y) {
    check(std::memcmp(m.screen.row(y), &expected[y * size_t{kW}], kW) == 0,
          "the screen is not what the block says");
  }
  return 0;
}
