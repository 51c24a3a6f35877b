/*
 * Records the size of each malloc block, so that requests over the limit fail and release ignores
 * pointers not held.
 */
#include "platform/pc/heap.h"

#include <cstdlib>

namespace kervo {

Heap::~Heap() {
  for (auto& [block, size] : sizes_) std::free(block);
}

void* Heap::allocate(size_t bytes) {
  if (bytes > limit || in_use_ + bytes > limit || grants_left == 0) return nullptr;
  if (grants_left > 0) --grants_left;
  // A request for 0 bytes still needs a block of its own as key.
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) return nullptr;
  sizes_[block] = bytes;
  in_use_ += bytes;
  return block;
}

void Heap::release(void* block) {
  auto it = sizes_.find(block);
  if (it == sizes_.end()) return;
  in_use_ -= it->second;
  std::free(block);
  sizes_.erase(it);
}

}  // namespace kervo
