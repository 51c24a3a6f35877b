#pragma once

#include <cstdint>
#include <vector>

#include "host/clock_ticks.h"
#include "host/damage.h"
#include "host/host_mouse.h"
#include "platform/pc/host.h"

namespace kervo {

// The browser page: the 640 x 480 picture in the page's canvas, the DOM's mouse and keyboard
// fed to the machine, the clock, the bell through Web Audio. The program runs under ASYNCIFY:
// the host yields to the browser only where the desktop window would wait, and the page's event
// handlers only queue events and wake it. The page itself (web/page.js) draws what the host
// hands it at the next animation frame.
class WebPage : public Host {
 public:
  WebPage();

  void open_screen(Machine& m) override;
  void close_screen(Machine& m) override;
  void poll(Machine& m, PollKind kind) override;
  uint64_t microseconds() override;
  void sleep(Machine& m, unsigned ms) override;
  void beep() override;
  // The canvas keeps the last picture and the page says how the program ended. The module stays,
  // for the companion's commands; a new run is a new page.
  [[noreturn]] void end_process(Machine& m, int status) override;

 private:
  // The events queued, into the machine; whether there were any. take_events then waits for
  // buttons pressed together with one just pressed.
  bool take_events(Machine& m);
  bool apply_events(Machine& m);
  void gather_presses(Machine& m);
  // Yields to the browser until an event is queued or until_us, and takes what came; whether
  // anything did.
  bool wait_for_events(Machine& m, uint64_t until_us);
  void present(Machine& m);

  double start_ms_;
  Damage damage_;
  HostMouse mouse_;
  std::vector<uint32_t> composed_;
  // The last poll found nothing new.
  bool quiet_ = false;
  // The program polled the clock since the host last waited.
  ClockWatch clock_;
  bool screen_shown_ = false;
};

}  // namespace kervo
