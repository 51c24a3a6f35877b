#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "host/clock_ticks.h"
#include "platform/pc/host.h"

union SDL_Event;

namespace kervo {

class SdlScreen;
class SdlMouse;
class SdlKeyboard;
class SdlBeeper;
class FrameTrace;
class Damage;
class EventWait;

// The desktop window: the 640 x 480 picture at a whole-number scale, the desktop's mouse and
// keyboard fed to the machine, and the clock. SIGINT, SIGTERM and SIGHUP end the program as
// closing the window does. SDL stays out of this header so the program need not see it.
class SdlWindow : public Host {
 public:
  SdlWindow();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void open_screen(Machine& m) override;
  void close_screen(Machine& m) override;
  void poll(Machine& m, PollKind kind) override;
  uint64_t microseconds() override;
  void sleep(Machine& m, unsigned ms) override;
  void beep() override;
  [[noreturn]] void end_process(Machine& m, int status) override;

 private:
  // Takes what the desktop sent; whether anything came.
  bool drain_events(Machine& m);
  void handle_queued(Machine& m);
  void gather_presses(Machine& m);
  bool wait_for_events(Machine& m, uint64_t until_us);
  void wait_without_window(Machine& m, uint64_t until_us);
  void handle(Machine& m, const SDL_Event& e);
  // The pointer moved to this window position.
  void moved(Machine& m, int x, int y);
  void present(Machine& m);
  bool frame_due();
  uint64_t next_tick_us(Machine& m);
  void end_if_signalled(Machine& m);

  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<SdlScreen> screen_;
  std::unique_ptr<EventWait> wait_;
  std::unique_ptr<SdlMouse> mouse_;
  std::unique_ptr<SdlKeyboard> keyboard_;
  std::unique_ptr<SdlBeeper> beeper_;
  std::unique_ptr<FrameTrace> trace_;
  std::unique_ptr<Damage> damage_;
  uint64_t last_present_us_ = 0;
  uint64_t frame_interval_us_ = 16'667;
  // The last poll found nothing new.
  bool quiet_ = false;
  ClockWatch clock_;
  // Input came since drain_events began.
  bool came_ = false;
  bool shown_ = false;
  // The input taken since the last frame.
  enum class Unshown { Nothing, Motion, Input } unshown_ = Unshown::Nothing;
};

}  // namespace kervo
