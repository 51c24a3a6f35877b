#include "platform/pc/mouse_driver.h"

#include <algorithm>

namespace kervo {

// The arrow that Microsoft-compatible mouse drivers install on reset, hot spot at its tip.
const Shape MouseDriver::kDefaultArrow = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x00FF,
     0x30FF, 0xF87F, 0xF87F, 0xFCFF},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
     0x0600, 0x0300, 0x0300, 0x0000}};

void MouseDriver::reset() {
  hide_counter_ = -1;
  min_x_ = 0;
  max_x_ = kScreenWidth - 1;
  min_y_ = 0;
  max_y_ = kScreenHeight - 1;
  shape_ = kDefaultArrow;
  hot_ = {};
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

void MouseDriver::queue(int mask, int x, int y) {
  unseen_.push_back({mask, x, y, ++queued_});
  if (mask == 0) last_click_end_ = queued_;
}

void MouseDriver::drop_unseen() {
  unseen_.clear();
  done_ = queued_;
}

void MouseDriver::host_move(int x, int y) {
  desk_x_ = x;
  desk_y_ = y;
  if (unseen_.empty() && !changed_at_last_status_) {
    place(x, y);
  } else {
    move_waits_ = true;
  }
}

void MouseDriver::host_buttons(int mask, int x, int y) {
  desk_mask_ = mask;
  desk_x_ = x;
  desk_y_ = y;
  if (!watching()) {
    place(x, y);
    return;
  }
  const size_t n = unseen_.size();
  const int before = n >= 2 ? unseen_[n - 2].mask : buttons_;
  if (n > 0 && joins(before, unseen_.back().mask, mask)) {
    unseen_.back().mask = mask;
  } else if (n < kMostUnseen) {
    queue(mask, x, y);
  } else {
    // A desktop that sends more than a program can take: it sees the buttons as they are.
    drop_unseen();
    report_desk();
  }
}

void MouseDriver::program_polls(bool buttons) {
  if (buttons) {
    if (!watching()) report_desk();
    polls_elsewhere_ = 0;
    waited_ = false;
    return;
  }
  if (!watching()) return;
  ++polls_elsewhere_;
  if (!watching()) look_away();
}

void MouseDriver::program_reads_key() {
  if (watching() && polls_elsewhere_ > 0) --polls_elsewhere_;
}

void MouseDriver::program_waits() {
  waited_ = true;
  look_away();
}

// Changes the program was not looking for are dropped; the pointer goes where the mouse is.
void MouseDriver::look_away() {
  drop_unseen();
  changed_at_last_status_ = false;
  if (move_waits_) {
    move_waits_ = false;
    place(desk_x_, desk_y_);
  }
}

// Looking again: a button held now is seen as pressed here, one let go as released.
void MouseDriver::report_desk() {
  if (desk_mask_ != buttons_) queue(desk_mask_, desk_x_, desk_y_);
}

// The status read right after one that reported a button change belongs to the same instant
// (the press position is read "just after" the press), so it takes nothing new.
void MouseDriver::take_status() {
  if (changed_at_last_status_) {
    changed_at_last_status_ = false;
    return;
  }
  if (unseen_.empty()) {
    if (move_waits_) {
      move_waits_ = false;
      place(desk_x_, desk_y_);
    }
    return;
  }
  const Change c = unseen_.front();
  unseen_.pop_front();
  done_ = c.number;
  place(c.x, c.y);
  buttons_ = c.mask;
  changed_at_last_status_ = true;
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
      take_status();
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
      hot_ = {static_cast<int16_t>(bx), static_cast<int16_t>(cx)};
      ++generation_;
      break;
    default:
      break;
  }
}

Rect MouseDriver::pointer_rect() const {
  Rect r{x_ - hot_.x, y_ - hot_.y, x_ - hot_.x + 15, y_ - hot_.y + 15};
  return intersect(r, screen_rect());
}

}  // namespace kervo
