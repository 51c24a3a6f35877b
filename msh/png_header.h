#pragma once

#include <optional>
#include <string_view>

namespace kervo::msh {

struct PngSize {
  unsigned long width;
  unsigned long height;
};

// The size a PNG file's header gives; nothing when the bytes do not begin as a PNG does. Read
// before decoding, so that a huge picture is refused without being unpacked.
std::optional<PngSize> png_size(std::string_view bytes);

}  // namespace kervo::msh
