#pragma once

#include <vector>

#include "platform/geometry.h"

namespace kervo {

class Machine;

// The parts of the picture that differ from what the window shows: what was drawn, where the
// pointer was and is, or all of it when the colours changed or the window needs repainting.
class Damage {
 public:
  void collect(Machine& m);
  void everything() { everything_ = true; }
  bool empty() const { return !everything_ && areas_.empty(); }
  bool is_everything() const { return everything_; }
  const std::vector<Rect>& areas() const { return areas_; }
  void clear();

 private:
  void add(const Rect& r);

  std::vector<Rect> areas_;
  bool everything_ = true;
  unsigned pointer_generation_ = 0;
  unsigned colour_generation_ = 0;
  Rect pointer_shown_;
};

}  // namespace kervo
