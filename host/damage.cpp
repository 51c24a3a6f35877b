#include "host/damage.h"

#include "platform/pc/machine.h"

namespace kervo {

namespace {

// Beyond this many separate areas one area around them all costs less than the bookkeeping.
constexpr size_t kMaxAreas = 8;

bool touch(const Rect& a, const Rect& b) {
  return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 &&
         b.top <= a.bottom + 1;
}

}  // namespace

void Damage::collect(Machine& m) {
  if (m.colours.generation() != colour_generation_) {
    colour_generation_ = m.colours.generation();
    everything_ = true;
  }
  add(m.screen.take_changed());
  if (m.mouse.generation() != pointer_generation_) {
    pointer_generation_ = m.mouse.generation();
    add(pointer_shown_);
    pointer_shown_ = m.mouse.pointer_rect();
    add(pointer_shown_);
  }
}

void Damage::clear() {
  areas_.clear();
  everything_ = false;
}

void Damage::add(const Rect& r) {
  if (r.empty() || everything_) return;
  Rect merged = r;
  // Swallow every area the new one touches, again after each growth.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < areas_.size(); ++i) {
      if (!touch(areas_[i], merged)) continue;
      merged = unite(merged, areas_[i]);
      areas_[i] = areas_.back();
      areas_.pop_back();
      grew = true;
      break;
    }
  }
  areas_.push_back(merged);
  if (areas_.size() > kMaxAreas) {
    Rect all;
    for (const Rect& a : areas_) all = unite(all, a);
    areas_.assign(1, all);
  }
}

}  // namespace kervo
