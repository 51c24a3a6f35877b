#pragma once

#include <cstdint>
#include <vector>

#include "host/host_loop.h"
#include "host/host_mouse.h"
#include "platform/pc/host.h"

namespace kervo {

// The browser page: the 640 x 480 picture in the page's canvas, the DOM's mouse and keyboard
// fed to the machine, the clock, the bell through Web Audio. The program runs under ASYNCIFY:
// the host yields to the browser only where the desktop window would wait, and the page's event
// handlers only queue events and wake it. The page itself (web/page.js) draws what the host
// hands it at the next animation frame. What it shows and when, and when it waits, is the host
// loop's, without a frame interval: a frame reaches the canvas only when the program yields.
class WebPage : public Host, private LoopHost {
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
  // LoopHost
  bool take_events(Machine& m) override;
  // Yields to the browser until an event is queued or the time is up.
  bool wait_for(Machine& m, uint64_t us) override;
  void show(Machine& m, const Damage& damage) override;
  HostMouse& mouse() override { return mouse_; }
  void settled() override;

  double start_ms_;
  HostMouse mouse_;
  std::vector<uint32_t> composed_;
  HostLoop loop_{*this};
  bool screen_shown_ = false;
};

}  // namespace kervo
