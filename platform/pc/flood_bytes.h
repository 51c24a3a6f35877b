#pragma once

#include <cstdint>
#include <cstring>

#include "platform/flood.h"
#include "platform/pc/machine.h"

namespace kervo {

// The flood fill's store as a screen of the emulated PC gives it: the block of the machine's far
// memory that the fill reached, read and written a byte or four at a time, little-endian as the
// real PC's.
class FloodBytes {
 public:
  explicit FloodBytes(Machine& m) : m_(m) {}
  void reach(uint16_t block) { bytes_ = m_.far.at(block, 0, kFloodStoreBytes); }
  uint8_t get(uint32_t at) const { return bytes_[at]; }
  void put(uint32_t at, uint8_t value) { bytes_[at] = value; }
  uint32_t get32(uint32_t at) const {
    return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 | uint32_t{bytes_[at + 3]} << 24;
  }
  void put32(uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> 8 * i);
  }
  // Rows of marks, each `bytes` long from `at` on.
  void clear(uint32_t at, int bytes, int rows) {
    for (int r = 0; r < rows; ++r) {
      std::memset(bytes_ + at + static_cast<uint32_t>(r) * kFloodRowBytes, 0,
                  static_cast<size_t>(bytes));
    }
  }

 private:
  Machine& m_;
  uint8_t* bytes_ = nullptr;
};

}  // namespace kervo
