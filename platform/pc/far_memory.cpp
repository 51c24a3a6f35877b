/*
 * Hands out zero-filled byte vectors under nonzero 16-bit numbers and checks the whole range
 * before giving a pointer into one.
 */
#include "platform/pc/far_memory.h"

namespace kervo {

uint16_t FarMemory::allocate(uint32_t bytes) {
  // Fewer than 0xFFFE blocks leaves a nonzero number free, so the search below ends.
  if (blocks_.size() >= 0xFFFE || bytes > limit || held_ + bytes > limit) return 0;
  while (next_ == 0 || blocks_.count(next_) != 0) ++next_;
  blocks_[next_].resize(bytes);
  held_ += bytes;
  return next_++;
}

void FarMemory::release(uint16_t block) {
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return;
  held_ -= it->second.size();
  blocks_.erase(it);
}

uint8_t* FarMemory::at(uint16_t block, uint32_t at, unsigned n) {
  auto it = blocks_.find(block);
  if (it == blocks_.end() || at > it->second.size() || n > it->second.size() - at) return nullptr;
  return it->second.data() + at;
}

}  // namespace kervo
