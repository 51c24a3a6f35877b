#include "msh/show_com.h"

#include <cstdint>
#include <vector>

namespace kervo::msh {

std::string show_com(const Shape& shape, HotSpot hot) {
  std::vector<uint16_t> words = {static_cast<uint16_t>(hot.x), static_cast<uint16_t>(hot.y)};
  for (uint16_t w : shape.words()) words.push_back(w);
  std::string com(reinterpret_cast<const char*>(kShowComTemplate), kShowComTemplateSize);
  size_t at = com.size() - 2 * words.size();
  for (uint16_t w : words) {  // little-endian, as the 8086 reads them
    com[at++] = static_cast<char>(w & 0xFF);
    com[at++] = static_cast<char>(w >> 8);
  }
  return com;
}

}  // namespace kervo::msh
