#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "platform/geometry.h"

namespace kervo {

// The mouse driver behind interrupt 33h: buttons and position in screen pixels, the hide
// counter, movement limits and the graphics pointer shape.
class MouseDriver {
 public:
  struct Shape {
    std::array<uint16_t, 16> screen_mask;
    std::array<uint16_t, 16> cursor_mask;
    int hot_x;
    int hot_y;
  };
  static const Shape kDefaultArrow;

  MouseDriver() { reset(); }

  // Interrupt 33h with the function in ax; shape points at 32 words for function 9.
  void call(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx, const void* shape);

  // What the host reports. Button changes wait in order until a status call reports them, so
  // every press and release is seen by at least one poll, with the position where it happened.
  void host_move(int x, int y);
  void host_buttons(int mask, int x, int y);
  bool has_pending() const { return !pending_.empty(); }
  // The next status read belongs to the same instant as the button change just reported.
  bool settling() const { return changed_at_last_status_; }

  bool visible() const { return hide_counter_ == 0; }
  int hide_counter() const { return hide_counter_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int buttons() const { return buttons_; }
  const Shape& shape() const { return shape_; }
  // The screen area the pointer covers when visible (clipped to the screen).
  Rect pointer_rect() const;
  // Changes whenever what the pointer shows (place, visibility, shape) may have changed.
  unsigned generation() const { return generation_; }

 private:
  struct Event {
    bool buttons_change;
    int mask;
    int x;
    int y;
  };
  void reset();
  void place(int x, int y);
  void apply_pending();

  int hide_counter_ = -1;
  int x_ = 0, y_ = 0, buttons_ = 0;
  int min_x_ = 0, max_x_ = kScreenWidth - 1, min_y_ = 0, max_y_ = kScreenHeight - 1;
  Shape shape_ = kDefaultArrow;
  std::deque<Event> pending_;
  bool changed_at_last_status_ = false;
  unsigned generation_ = 0;
};

}  // namespace kervo
