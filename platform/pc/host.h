#pragma once

#include <cstdint>

namespace kervo {

class Machine;

enum class PollKind { Keyboard, Buttons, Clock };

// Where a machine's events come from and where its frames go: the desktop window for the
// program, a script for the tests.
class Host {
 public:
  virtual ~Host() = default;

  virtual void open_screen(Machine&) {}   // initgraph
  virtual void close_screen(Machine&) {}  // closegraph
  // Called at every poll of the keyboard, the buttons and the clock: take the host's events
  // into the machine, show a frame when something changed, and when nothing is new, wait for
  // the next event or clock tick rather than let the program spin.
  virtual void poll(Machine&, PollKind) = 0;
  // Time since the machine started, for the BIOS tick clock.
  virtual uint64_t microseconds() = 0;
  // delay(ms): let that much time pass while frames keep being shown.
  virtual void sleep(Machine&, unsigned ms) = 0;
  virtual void beep() {}
  [[noreturn]] virtual void end_process(Machine&, int status) = 0;
};

}  // namespace kervo
