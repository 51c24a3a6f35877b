#include "host/host_loop.h"

#include <algorithm>

#include "host/host_mouse.h"
#include "platform/pc/machine.h"

namespace kervo {

void HostLoop::poll(Machine& m, PollKind kind) {
  clock_.polled(kind);
  const bool new_events = take(m);
  damage_.collect(m);
  // Input the program is about to read means it is busy, not waiting.
  const bool input_waiting = (kind == PollKind::Buttons && m.mouse.has_pending()) ||
                             (kind == PollKind::Keyboard && !m.keyboard.empty());
  if (new_events || input_waiting) {
    quiet_ = false;
    if (paced() && frame_due()) present(m);
    return;
  }
  // Nothing new: what the program drew goes on screen now. A single such poll may be a read on
  // the way to drawing (where a click was released, say); only a second one in a row with
  // nothing drawn in between means the program waits, and then so does the host, until an
  // event comes or the clock ticks.
  const bool waiting = quiet_ && damage_.empty();
  quiet_ = true;
  // Pointer motion alone is shown at most once an interval, however fast the mouse reports:
  // while the pointer moves, a frame goes out with the first motion after the interval (above),
  // so the host wakes for the mouse alone; the last motion of a movement waits one more interval
  // at most. Any other event ends the wait.
  if (host_.motion_alone() && !damage_.empty() && !frame_due()) {
    if (wait(m, last_present_us_ + 2 * frame_interval_us_)) quiet_ = false;
    return;
  }
  present(m);
  if (!waiting) return;
  host_.settled();
  if (wait(m, clock_.wake_at_us(m.ticks(), host_.microseconds()))) quiet_ = false;
}

void HostLoop::delay(Machine& m, unsigned ms) {
  const uint64_t until = host_.microseconds() + uint64_t{ms} * 1000;
  quiet_ = false;
  // What was drawn before the delay is what the delay is for.
  show_now(m);
  for (;;) {
    damage_.collect(m);
    if (frame_due()) present(m);
    if (host_.microseconds() >= until) return;
    uint64_t wake = until;
    if (!damage_.empty()) wake = std::min(wake, last_present_us_ + frame_interval_us_);
    wait(m, wake);
  }
}

void HostLoop::show_now(Machine& m) {
  damage_.collect(m);
  present(m);
}

bool HostLoop::take(Machine& m) {
  const bool came = host_.take_events(m);
  if (host_.mouse().pressing()) gather_presses(m);
  host_.events_taken(m);
  return came;
}

// Buttons pressed within a moment of each other are pressed together. A release ends the wait at
// once, so a tap is not held back.
void HostLoop::gather_presses(Machine& m) {
  const uint64_t until = host_.microseconds() + kPressedTogetherUs;
  for (uint64_t now = host_.microseconds(); host_.mouse().pressing() && now < until;
       now = host_.microseconds()) {
    host_.wait_for(m, until - now);
    host_.take_events(m);
  }
  host_.mouse().waited_for_companions();
}

bool HostLoop::wait(Machine& m, uint64_t until_us) {
  const uint64_t now = host_.microseconds();
  if (now >= until_us || !host_.wait_for(m, until_us - now)) return false;
  take(m);
  return true;
}

void HostLoop::present(Machine& m) {
  if (damage_.empty()) return;
  host_.show(m, damage_);
  damage_.clear();
  last_present_us_ = host_.microseconds();
}

bool HostLoop::frame_due() {
  return !paced() || host_.microseconds() - last_present_us_ >= frame_interval_us_;
}

}  // namespace kervo
