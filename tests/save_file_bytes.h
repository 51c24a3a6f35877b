#pragma once

#include <string>

// The bytes of screen-area save files, for forging them: 16-bit little-endian fields and band
// records holding blocks of one colour.
namespace kervo::test {

inline std::string le16(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A band record holding a w x h block of one colour.
inline std::string record(int w, int h, int colour) {
  std::string block =
      le16(w) + le16(h) +
      std::string(static_cast<size_t>((w + 1) / 2 * h), static_cast<char>(colour << 4 | colour));
  return le16(static_cast<int>(block.size())) + block;
}

// The file that the project's fuzzer found drawing outside its rectangle: 7 bands with step -1,
// each a 1 x 1 block drawn above the last.
inline std::string climbing_bands() {
  return {
      "\x07\x00\xff\xff\x05\x00\x01\x00\x01\x00\x00\x05\x00\x01\x00\x01\x00\xff\x05\x00\x01"
      "\x00\x01\x00\x00\x05\x00\x01\x00\x01\x00\x80\x0b",
      33};
}

}  // namespace kervo::test
