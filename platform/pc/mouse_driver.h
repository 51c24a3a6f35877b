#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/geometry.h"
#include "platform/pointer_shape.h"

namespace kervo {

// Whether the program is in a loop that polls the buttons: it reads the button status at least
// at every other poll (input() looks at the keyboard between two looks at the buttons) and has
// not waited (delay) since its last look.
constexpr bool polls_buttons(int polls_elsewhere, bool waited) {
  return !waited && polls_elsewhere <= 1;
}

// Whether a button change joins the unseen one before it, given the mask the program saw before
// that one: buttons pressed before the program looks are pressed together, so both give 3. A
// release never joins and nothing joins a release, so a tap between two looks is still seen.
constexpr bool joins(int before, int unseen, int next) {
  const bool unseen_is_press = (unseen & before) == before && unseen != before;
  return unseen_is_press && (next & unseen) == unseen;
}

// The mouse driver behind interrupt 33h: buttons and position in screen pixels, the hide
// counter, movement limits and the graphics pointer shape.
class MouseDriver {
 public:
  // The reset's pointer, hot spot at its tip (0, 0).
  static const Shape kDefaultArrow;
  // Button changes kept for a polling program that has not seen them yet.
  static constexpr size_t kMostUnseen = 256;

  MouseDriver() { reset(); }

  // Interrupt 33h with the function in ax; shape points at 32 words for function 9.
  void call(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx, const void* shape);

  // What the host reports. While the program polls the buttons, every change waits in order
  // until a status call reports it, with the position where it happened, so a press and release
  // between two looks are both seen. While it polls no buttons (text entry, a delay) nothing
  // waits: when it looks again it sees the buttons as they are then.
  void host_move(int x, int y);
  void host_buttons(int mask, int x, int y);
  // What the program does besides, told before the host's events of that poll: a poll of the
  // buttons (the status call follows), of the keyboard or the clock; a delay.
  void program_polls(bool buttons);
  void program_waits();
  // The keyboard poll just told found a key, which the program goes on to read: that poll was
  // part of its loop, not a look elsewhere.
  void program_reads_key();

  bool watching() const { return polls_buttons(polls_elsewhere_, waited_); }
  bool has_pending() const { return !unseen_.empty(); }
  size_t pending() const { return unseen_.size(); }
  // The next status read belongs to the same instant as the button change just reported.
  bool settling() const { return changed_at_last_status_; }
  // The button changes are numbered as they come. The last that let every button go ends a
  // click; a keystroke that comes after it waits until the program has seen (or missed) the
  // changes up to it, so that a click finished before a key reaches the program first.
  uint64_t last_click_end() const { return last_click_end_; }
  uint64_t last_done() const { return done_; }

  bool visible() const { return hide_counter_ == 0; }
  int hide_counter() const { return hide_counter_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int buttons() const { return buttons_; }
  const Shape& shape() const { return shape_; }
  HotSpot hot() const { return hot_; }
  // The screen area the pointer covers when visible (clipped to the screen).
  Rect pointer_rect() const;
  // Changes whenever what the pointer shows (place, visibility, shape) may have changed.
  unsigned generation() const { return generation_; }

 private:
  struct Change {
    int mask;
    int x;
    int y;
    uint64_t number;
  };
  void reset();
  void place(int x, int y);
  void queue(int mask, int x, int y);
  void drop_unseen();
  void look_away();
  void report_desk();
  void take_status();

  int hide_counter_ = -1;
  int x_ = 0, y_ = 0, buttons_ = 0;
  int min_x_ = 0, max_x_ = kScreenWidth - 1, min_y_ = 0, max_y_ = kScreenHeight - 1;
  Shape shape_ = kDefaultArrow;
  HotSpot hot_;
  // The buttons and position as the desktop has them now.
  int desk_mask_ = 0, desk_x_ = 0, desk_y_ = 0;
  std::deque<Change> unseen_;
  // The number of the last change queued, of the last that let every button go, and of the last
  // that the program has seen or that was dropped.
  uint64_t queued_ = 0, last_click_end_ = 0, done_ = 0;
  // A move came while changes waited; the pointer goes to the desktop's place after them.
  bool move_waits_ = false;
  bool changed_at_last_status_ = false;
  int polls_elsewhere_ = 0;
  bool waited_ = false;
  unsigned generation_ = 0;
};

}  // namespace kervo
