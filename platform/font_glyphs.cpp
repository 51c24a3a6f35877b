#include "platform/font.h"

namespace kervo::font {

const char* glyph(unsigned char c) {
  if (c == 'H') return "0107 3137 0434";
  return "";
}

}  // namespace kervo::font
