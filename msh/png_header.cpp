#include "msh/png_header.h"

namespace kervo::msh {

namespace {

unsigned long big_endian(std::string_view b) {
  unsigned long v = 0;
  for (char c : b) v = (v << 8) | static_cast<unsigned char>(c);
  return v;
}

}  // namespace

std::optional<PngSize> png_size(std::string_view bytes) {
  // The signature, then the IHDR chunk's length and type, its width and its height.
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  return PngSize{big_endian(bytes.substr(16, 4)), big_endian(bytes.substr(20, 4))};
}

}  // namespace kervo::msh
