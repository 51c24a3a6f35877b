#include "msh/xcursor_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kervo::msh {

namespace {

constexpr uint32_t kImageType = 0xFFFD0002u;
constexpr uint32_t kImageHeaderBytes = 36;
constexpr uint32_t kLargestSide = 0x7FFF;  // as libXcursor takes them
constexpr uint32_t kMostEntries = 0x10000;

uint32_t word_at(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

struct Image {
  uint32_t width = 0, height = 0;
  HotSpot hot;
  size_t pixels = 0;  // where the premultiplied ARGB words start
};

std::string size_text(const Image& i) {
  return std::to_string(i.width) + " x " + std::to_string(i.height);
}

// Premultiplied ARGB: opaque enough to be drawn, and then white or black by brightness.
Pixel pointer_pixel(uint32_t argb, int threshold) {
  const uint32_t a = argb >> 24;
  if (a * 2 < 255) return Pixel::Transparent;
  auto channel = [&](int shift) { return ((argb >> shift) & 0xFF) * 255 / a; };
  const uint32_t brightness = (299 * channel(16) + 587 * channel(8) + 114 * channel(0)) / 1000;
  return brightness * 100 >= static_cast<uint32_t>(threshold) * 255 ? Pixel::White : Pixel::Black;
}

// Each pixel of the smaller picture is the mean of the pixels that fall in it; the aspect is
// kept, the longer side made 16, the rest transparent.
std::vector<uint32_t> reduced(std::string_view b, const Image& i) {
  const uint32_t side = std::max(i.width, i.height);
  std::vector<uint64_t> sum(16 * 16 * 4, 0);
  std::vector<uint32_t> count(16 * 16, 0);
  for (uint32_t y = 0; y < i.height; ++y) {
    for (uint32_t x = 0; x < i.width; ++x) {
      const size_t d = (y * 16 / side) * 16 + x * 16 / side;
      const uint32_t p = word_at(b, i.pixels + 4 * (size_t{y} * i.width + x));
      for (int c = 0; c < 4; ++c) sum[d * 4 + static_cast<size_t>(c)] += (p >> (8 * c)) & 0xFF;
      ++count[d];
    }
  }
  std::vector<uint32_t> out(16 * 16, 0);
  for (size_t d = 0; d < out.size(); ++d) {
    if (count[d] == 0) continue;
    for (int c = 0; c < 4; ++c) {
      const uint64_t mean = (sum[d * 4 + static_cast<size_t>(c)] + count[d] / 2) / count[d];
      out[d] |= static_cast<uint32_t>(mean) << (8 * c);
    }
  }
  return out;
}

}  // namespace

bool looks_like_xcursor(std::string_view bytes) {
  return bytes.substr(0, 4) == "Xcur";
}

Imported read_xcursor(std::string_view b, const XcursorChoice& choice) {
  if (b.size() < 16) return import_error("not an Xcursor file: it ends inside its header");
  const uint32_t header = word_at(b, 4), entries = word_at(b, 12);
  if (header < 16 || entries > kMostEntries || header + size_t{entries} * 12 > b.size()) {
    return import_error("not an Xcursor file: its table of contents does not fit in it");
  }
  std::vector<Image> images;
  for (uint32_t e = 0; e < entries; ++e) {
    const size_t entry = header + size_t{e} * 12;
    if (word_at(b, entry) != kImageType) continue;
    const size_t at = word_at(b, entry + 8);
    if (at + kImageHeaderBytes > b.size() || word_at(b, at + 4) != kImageType) {
      return import_error("not an Xcursor file: an image lies outside it");
    }
    Image i;
    i.width = word_at(b, at + 16);
    i.height = word_at(b, at + 20);
    // Hot spots far outside any image are held where an int holds them.
    i.hot = {static_cast<int>(std::min(word_at(b, at + 24), kLargestSide)),
             static_cast<int>(std::min(word_at(b, at + 28), kLargestSide))};
    i.pixels = at + word_at(b, at);
    if (i.width == 0 || i.height == 0 || i.width > kLargestSide || i.height > kLargestSide ||
        i.pixels < at + kImageHeaderBytes || i.pixels + size_t{i.width} * i.height * 4 > b.size()) {
      return import_error("not an Xcursor file: a " + size_text(i) + " image does not fit in it");
    }
    images.push_back(i);
  }
  if (images.empty()) return import_error("the Xcursor file holds no image");

  const Image* exact = nullptr;
  const Image* larger = nullptr;
  for (const Image& i : images) {
    if (i.width == 16 && i.height == 16 && exact == nullptr) exact = &i;
    if (i.width >= 16 && i.height >= 16 &&
        (larger == nullptr ||
         std::max(i.width, i.height) < std::max(larger->width, larger->height))) {
      larger = &i;
    }
  }
  std::vector<uint32_t> pixels;
  HotSpot hot;
  if (exact != nullptr) {
    for (size_t p = 0; p < 256; ++p) pixels.push_back(word_at(b, exact->pixels + 4 * p));
    hot = exact->hot;
  } else if (choice.resize && larger != nullptr) {
    pixels = reduced(b, *larger);
    const uint32_t side = std::max(larger->width, larger->height);
    hot = {static_cast<int>(static_cast<uint32_t>(larger->hot.x) * 16 / side),
           static_cast<int>(static_cast<uint32_t>(larger->hot.y) * 16 / side)};
  } else {
    std::vector<std::string> seen;
    std::string sizes;
    for (const Image& i : images) {
      const std::string s = size_text(i);
      if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
      sizes += (seen.empty() ? "" : ", ") + s;
      seen.push_back(s);
    }
    std::string message = "no 16 x 16 image; the file has " + sizes;
    if (larger != nullptr) message += " (--resize reduces the " + size_text(*larger) + " one)";
    return import_error(message);
  }
  Imported out;
  out.shape.emplace();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      out.shape->set(y, x,
                     pointer_pixel(pixels[static_cast<size_t>(y * 16 + x)], choice.threshold));
    }
  }
  out.hot = hot;
  return out;
}

}  // namespace kervo::msh
