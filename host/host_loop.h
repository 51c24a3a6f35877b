#pragma once

#include <cstdint>

#include "host/clock_ticks.h"
#include "host/damage.h"
#include "platform/pc/host.h"

namespace kervo {

class HostMouse;
class Machine;

// What the host loop asks of a host that shows the machine's screen: its clock, its events, a
// wait for them and a way to show a frame.
class LoopHost {
 public:
  virtual ~LoopHost() = default;

  // Time since the machine started, the clock of Host::microseconds.
  virtual uint64_t microseconds() = 0;
  // Hands what has come since the last look to the machine; whether anything came.
  virtual bool take_events(Machine& m) = 0;
  // Sleeps until something comes or for us microseconds (more than 0); whether something came.
  // What came waits for take_events, unless the host has handed it on already.
  virtual bool wait_for(Machine& m, uint64_t us) = 0;
  // Puts the damaged parts of the machine's picture on screen.
  virtual void show(Machine& m, const Damage& damage) = 0;
  // The mouse that take_events hands the buttons to.
  virtual HostMouse& mouse() = 0;
  // A look at the events is over, buttons pressed together included.
  virtual void events_taken(Machine&) {}
  // The program waits for input with everything shown; the host waits next.
  virtual void settled() {}
  // Nothing but pointer motion came since the last frame.
  virtual bool motion_alone() { return false; }
};

// When a host takes its events, shows frames and waits, the same in every host that shows the
// screen:
// - every poll takes the events, and a poll that finds nothing new shows what was drawn;
// - a poll finding nothing new right after another (the program waits) waits for the next event,
//   or for the next clock tick while the program reads the clock (ClockWatch);
// - after a press it waits up to kPressedTogetherUs for a second button, so that both are
//   pressed together, and a release ends that wait, so that a tap is not held back;
// - a delay shows the frames of what happens meanwhile.
// With a frame interval (the desktop window: the display's refresh) frames also go out while the
// program is busy, at most once an interval as in a delay, and a frame of pointer motion alone
// waits for the next interval. Without one (the page, whose frames reach the canvas only when
// the program yields) a frame goes out only where the program waits.
class HostLoop {
 public:
  explicit HostLoop(LoopHost& host) : host_(host) {}

  void set_frame_interval(uint64_t us) { frame_interval_us_ = us; }
  // Host::poll and Host::sleep.
  void poll(Machine& m, PollKind kind);
  void delay(Machine& m, unsigned ms);
  // What was drawn goes on screen now.
  void show_now(Machine& m);
  // What the host knows to be stale besides: all of it after a resize, say.
  Damage& damage() { return damage_; }

 private:
  // Takes the events, waiting for buttons pressed together with one just pressed.
  bool take(Machine& m);
  void gather_presses(Machine& m);
  // Waits for an event until until_us and takes what came; whether anything did.
  bool wait(Machine& m, uint64_t until_us);
  void present(Machine& m);
  bool paced() const { return frame_interval_us_ != 0; }
  bool frame_due();

  LoopHost& host_;
  Damage damage_;
  ClockWatch clock_;
  uint64_t frame_interval_us_ = 0;
  uint64_t last_present_us_ = 0;
  // The last poll found nothing new.
  bool quiet_ = false;
};

}  // namespace kervo
