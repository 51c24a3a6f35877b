#include "msh/cur_reader.h"

#include <cstdint>
#include <string>

namespace kervo::msh {

namespace {

constexpr size_t kDirectoryBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kRowBytes = 4;  // 16 pixels of 1 bit, each row padded to 4 bytes

uint32_t field(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

bool bit(std::string_view b, size_t rows, int x, int y) {
  // Rows run from the bottom up; the leftmost pixel is a byte's top bit.
  const size_t row = rows + static_cast<size_t>(15 - y) * kRowBytes;
  return ((static_cast<unsigned char>(b[row + static_cast<size_t>(x / 8)]) >> (7 - x % 8)) & 1) !=
         0;
}

}  // namespace

bool looks_like_cur(std::string_view bytes) {
  return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\0\0\2\0", 4);
}

Imported read_cur(std::string_view b) {
  if (b.size() < kDirectoryBytes)
    return import_error("not a Windows cursor: it ends inside its header");
  const uint32_t count = field(b, 4, 2);
  if (count == 0 || kDirectoryBytes + count * kEntryBytes > b.size()) {
    return import_error("not a Windows cursor: its directory does not fit in it");
  }
  std::string sizes;
  for (uint32_t e = 0; e < count; ++e) {
    const size_t entry = kDirectoryBytes + e * kEntryBytes;
    // A width or height byte of 0 stands for 256.
    const uint32_t w = field(b, entry, 1) == 0 ? 256 : field(b, entry, 1);
    const uint32_t h = field(b, entry + 1, 1) == 0 ? 256 : field(b, entry + 1, 1);
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (w != 16 || h != 16) {
      sizes += (sizes.empty() ? "" : ", ") + size;
      continue;
    }
    const size_t at = field(b, entry + 12, 4);
    if (at + kInfoHeaderBytes > b.size() || field(b, at, 4) != kInfoHeaderBytes) {
      return import_error("the 16 x 16 image is not a bitmap of its own in the file (PNG inside?)");
    }
    const uint32_t bits = field(b, at + 14, 2), compression = field(b, at + 16, 4);
    const uint32_t colours = field(b, at + 32, 4) == 0 ? 2 : field(b, at + 32, 4);
    if (bits != 1) {
      return import_error("the 16 x 16 image has " + std::to_string(bits) +
                          " bits a pixel; only a 1-bit image maps onto a pointer");
    }
    // The bitmap's height counts the XOR and the AND mask.
    if (field(b, at + 4, 4) != 16 || field(b, at + 8, 4) != 32 || compression != 0 ||
        colours != 2) {
      return import_error("not a Windows cursor: the 16 x 16 image's header does not match");
    }
    const size_t palette = at + kInfoHeaderBytes, xor_rows = palette + 8,
                 and_rows = xor_rows + 16 * kRowBytes;
    if (and_rows + 16 * kRowBytes > b.size()) {
      return import_error("not a Windows cursor: the 16 x 16 image ends past the file");
    }
    // What each XOR index draws: a palette entry of black (0) or white (1).
    int shade[2];
    for (int i = 0; i < 2; ++i) {
      const uint32_t rgb = field(b, palette + 4 * static_cast<size_t>(i), 3);
      if (rgb != 0 && rgb != 0xFFFFFF) {
        return import_error("palette entry " + std::to_string(i) + " is neither black nor white");
      }
      shade[i] = rgb == 0 ? 0 : 1;
    }
    Imported out;
    out.shape.emplace();
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool and_bit = bit(b, and_rows, x, y);
        const bool white = shade[bit(b, xor_rows, x, y) ? 1 : 0] == 1;
        out.shape->set(y, x,
                       and_bit ? (white ? Pixel::Inverted : Pixel::Transparent)
                               : (white ? Pixel::White : Pixel::Black));
      }
    }
    out.hot =
        HotSpot{static_cast<int>(field(b, entry + 4, 2)), static_cast<int>(field(b, entry + 6, 2))};
    return out;
  }
  return import_error("the cursor's image is " + sizes + "; only a 16 x 16 image makes a pointer");
}

}  // namespace kervo::msh
