#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace kervo {

// Memory beyond the program's heap, as DOS gives it in blocks of conventional memory: here each
// block is a vector, named by a number that stands for its segment.
class FarMemory {
 public:
  uint16_t allocate(uint32_t bytes);  // 0 when none is left
  void release(uint16_t block);
  // The bytes from `at` on, or null when the block or the range is not there.
  uint8_t* at(uint16_t block, uint32_t at, unsigned n);
  size_t blocks() const { return blocks_.size(); }

  size_t limit = static_cast<size_t>(-1);  // the most bytes held at once; tests lower it

 private:
  std::map<uint16_t, std::vector<uint8_t>> blocks_;
  size_t held_ = 0;
  uint16_t next_ = 1;
};

}  // namespace kervo
