#include "platform/mouse_driver.h"

#include <algorithm>

namespace kervo {

// The arrow that Microsoft-compatible mouse drivers install on reset, hot spot at its tip.
const MouseDriver::Shape MouseDriver::kDefaultArrow = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
     0x30FF, 0xF87F, 0xF87F, 0xFC3F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
     0x0600, 0x0300, 0x0300, 0x0000},
    0,
    0};

void MouseDriver::reset() {
  hide_counter_ = -1;
  min_x_ = 0;
  max_x_ = kScreenWidth - 1;
  min_y_ = 0;
  max_y_ = kScreenHeight - 1;
  shape_ = kDefaultArrow;
  ++generation_;
}

void MouseDriver::place(int x, int y) {
  int nx = std::clamp(x, min_x_, max_x_);
  int ny = std::clamp(y, min_y_, max_y_);
  if (nx == x_ && ny == y_) return;
  x_ = nx;
  y_ = ny;
  ++generation_;
}

void MouseDriver::host_move(int x, int y) {
  if (pending_.empty() && !changed_at_last_status_) {
    place(x, y);
  } else {
    pending_.push_back({false, 0, x, y});
  }
}

void MouseDriver::host_buttons(int mask, int x, int y) {
  pending_.push_back({true, mask, x, y});
}

// The status read right after one that reported a button change belongs to the same instant
// (the press position is read "just after" the press), so it takes nothing new.
void MouseDriver::apply_pending() {
  if (changed_at_last_status_) {
    changed_at_last_status_ = false;
    return;
  }
  while (!pending_.empty() && !pending_.front().buttons_change) {
    place(pending_.front().x, pending_.front().y);
    pending_.pop_front();
  }
  if (!pending_.empty()) {
    const Event e = pending_.front();
    pending_.pop_front();
    place(e.x, e.y);
    buttons_ = e.mask;
    changed_at_last_status_ = true;
  }
}

void MouseDriver::call(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx, const void* shape) {
  switch (ax) {
    case 0x00:
    case 0x21:
      reset();
      ax = 0xFFFF;
      bx = 3;
      break;
    case 0x01:
      if (hide_counter_ < 0) {
        ++hide_counter_;
        ++generation_;
      }
      break;
    case 0x02:
      --hide_counter_;
      ++generation_;
      break;
    case 0x03:
      apply_pending();
      bx = static_cast<uint16_t>(buttons_);
      cx = static_cast<uint16_t>(x_);
      dx = static_cast<uint16_t>(y_);
      break;
    case 0x04:
      place(static_cast<int16_t>(cx), static_cast<int16_t>(dx));
      break;
    case 0x07:
    case 0x08: {
      int lo = std::clamp<int>(std::min<int16_t>(cx, dx), 0,
                               ax == 7 ? kScreenWidth - 1 : kScreenHeight - 1);
      int hi = std::clamp<int>(std::max<int16_t>(cx, dx), 0,
                               ax == 7 ? kScreenWidth - 1 : kScreenHeight - 1);
      if (ax == 7) {
        min_x_ = lo;
        max_x_ = hi;
      } else {
        min_y_ = lo;
        max_y_ = hi;
      }
      place(x_, y_);
      break;
    }
    case 0x09:
      if (shape != nullptr) {
        const auto* words = static_cast<const uint16_t*>(shape);
        std::copy(words, words + 16, shape_.screen_mask.begin());
        std::copy(words + 16, words + 32, shape_.cursor_mask.begin());
      }
      shape_.hot_x = static_cast<int16_t>(bx);
      shape_.hot_y = static_cast<int16_t>(cx);
      ++generation_;
      break;
    default:
      break;
  }
}

Rect MouseDriver::pointer_rect() const {
  Rect r{x_ - shape_.hot_x, y_ - shape_.hot_y, x_ - shape_.hot_x + 15, y_ - shape_.hot_y + 15};
  return intersect(r, screen_rect());
}

}  // namespace kervo
