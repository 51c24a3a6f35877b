#include "msh/xbm.h"

#include <cstdint>
#include <cstdio>

namespace kervo::msh {

namespace {

// Where the file's base name starts and, when it has an extension, where that starts.
size_t base_start(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
size_t extension_start(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= base_start(path)) return std::string::npos;
  return dot;
}

// XBM rows are bytes with the leftmost pixel in bit 0.
std::string bitmap(const Shape& shape, const std::string& name, const HotSpot* hot,
                   bool (*bit)(Pixel)) {
  std::string t;
  t += "#define " + name + "_width 16\n";
  t += "#define " + name + "_height 16\n";
  if (hot != nullptr) {
    t += "#define " + name + "_x_hot " + std::to_string(hot->x) + "\n";
    t += "#define " + name + "_y_hot " + std::to_string(hot->y) + "\n";
  }
  t += "static unsigned char " + name + "_bits[] = {\n";
  for (int r = 0; r < 16; ++r) {
    uint8_t bytes[2] = {0, 0};
    for (int c = 0; c < 16; ++c) {
      if (bit(shape.at(r, c))) bytes[c / 8] = static_cast<uint8_t>(bytes[c / 8] | 1u << (c % 8));
    }
    char line[24];
    std::snprintf(line, sizeof line, "   0x%.2x, 0x%.2x%s\n", bytes[0], bytes[1],
                  r == 15 ? "};" : ",");
    t += line;
  }
  return t;
}

}  // namespace

XbmPair xbm_pair(const Shape& shape, HotSpot hot, const std::string& pointer_path,
                 const std::string& mask_path) {
  return {
      bitmap(shape, xbm_name(pointer_path), &hot,
             [](Pixel p) { return p == Pixel::Black || p == Pixel::Inverted; }),
      bitmap(shape, xbm_name(mask_path), nullptr, [](Pixel p) { return p != Pixel::Transparent; })};
}

std::string xbm_mask_path(const std::string& pointer_path) {
  const size_t dot = extension_start(pointer_path);
  if (dot == std::string::npos) return pointer_path + "-mask";
  return pointer_path.substr(0, dot) + "_mask" + pointer_path.substr(dot);
}

std::string xbm_name(const std::string& path) {
  const size_t begin = base_start(path);
  const size_t dot = extension_start(path);
  std::string name = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
  for (char& ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) ch = '_';
  }
  // A character, not "_": GCC 12 at -O3 warns falsely (-Wrestrict) on inserting a literal.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(name.begin(), '_');
  return name;
}

}  // namespace kervo::msh
