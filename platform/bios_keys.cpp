#include "platform/bios_keys.h"

namespace kervo {
std::optional<KeyStroke> bios_key(uint8_t, Modifier) {
  return std::nullopt;
}
std::optional<KeyStroke> bios_key_for_char(unsigned char c) {
  return KeyStroke{c, 0};
}
}  // namespace kervo
