#pragma once

#include <cstddef>
#include <map>

namespace kervo {

// The program's heap for image blocks: allocation reports failure, and tests can set how many
// bytes may be held at once.
class Heap {
 public:
  ~Heap();
  void* allocate(size_t bytes);
  void release(void* block);
  size_t in_use() const { return in_use_; }
  size_t blocks() const { return sizes_.size(); }

  size_t limit = static_cast<size_t>(-1);
  long grants_left = -1;  // allocations that may still succeed; -1 for no limit

 private:
  std::map<void*, size_t> sizes_;
  size_t in_use_ = 0;
};

}  // namespace kervo
