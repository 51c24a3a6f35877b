#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "host/host_loop.h"
#include "platform/pc/host.h"

union SDL_Event;

namespace kervo {

class SdlScreen;
class SdlMouse;
class SdlKeyboard;
class SdlBeeper;
class FrameTrace;
class EventWait;

// The desktop window: the 640 x 480 picture at a whole-number scale, the desktop's mouse and
// keyboard fed to the machine, and the clock. SIGINT, SIGTERM and SIGHUP end the program as
// closing the window does. SDL stays out of this header so the program need not see it. What it
// shows and when, and when it waits, is the host loop's; the window paces frames at the display's
// refresh.
class SdlWindow : public Host, private LoopHost {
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
  // LoopHost
  bool take_events(Machine& m) override;
  bool wait_for(Machine& m, uint64_t us) override;
  void show(Machine& m, const Damage& damage) override;
  HostMouse& mouse() override;
  void events_taken(Machine& m) override;
  void settled() override;
  bool motion_alone() override { return unshown_ == Unshown::Motion; }

  void handle_queued(Machine& m);
  void wait_without_window(Machine& m, uint64_t until_us);
  void handle(Machine& m, const SDL_Event& e);
  // The pointer moved to this window position.
  void moved(Machine& m, int x, int y);
  void end_if_signalled(Machine& m);

  std::chrono::steady_clock::time_point start_;
  std::unique_ptr<SdlScreen> screen_;
  std::unique_ptr<EventWait> wait_;
  std::unique_ptr<SdlMouse> mouse_;
  std::unique_ptr<SdlKeyboard> keyboard_;
  std::unique_ptr<SdlBeeper> beeper_;
  std::unique_ptr<FrameTrace> trace_;
  HostLoop loop_{*this};
  // Input came since take_events began.
  bool came_ = false;
  bool shown_ = false;
  // The input taken since the last frame.
  enum class Unshown { Nothing, Motion, Input } unshown_ = Unshown::Nothing;
};

}  // namespace kervo
