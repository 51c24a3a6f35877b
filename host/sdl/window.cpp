#include "host/sdl/window.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/clock_ticks.h"
#include "host/damage.h"
#include "host/sdl/beep.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/keyboard.h"
#include "host/sdl/mouse.h"
#include "host/sdl/screen.h"
#include "host/sdl/trace.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/wait.h"
#include "platform/pc/machine.h"

namespace kervo {

namespace {

constexpr const char* kTitle = "KERVO - Mouse pointer for 16 color VGA";

volatile std::sig_atomic_t signalled = 0;

void on_signal(int) {
  signalled = 1;
}

// The handler only notes the signal: ending takes the machine, which the next poll has.
void catch_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  // A bell or a message to a standard output or error nobody reads any more must not end the
  // program: the write just fails.
  signal(SIGPIPE, SIG_IGN);
}

bool alt_enter(const SDL_Keysym& key) {
  return (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.mod & KMOD_ALT) != 0;
}

}  // namespace

SdlWindow::SdlWindow()
    : start_(std::chrono::steady_clock::now()),
      mouse_(std::make_unique<SdlMouse>()),
      keyboard_(std::make_unique<SdlKeyboard>()),
      beeper_(std::make_unique<SdlBeeper>()),
      trace_(std::make_unique<FrameTrace>()),
      damage_(std::make_unique<Damage>()) {
  catch_signals();
}

SdlWindow::~SdlWindow() {
  wait_.reset();
  screen_.reset();
  beeper_.reset();
  SDL_Quit();
}

void SdlWindow::open_screen(Machine& m) {
  // The window surface would otherwise be drawn through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL would capture the mouse at every press, grabs and syncs on X11; SdlMouse captures it
  // only where a press does not already hold it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  const bool chosen = choose_video_drivers();
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    screen_ = SdlScreen::open(kTitle, &error);
  } else {
    // Each driver tried has failed; SDL tells of the last one only.
    error = chosen ? "no display found" : SDL_GetError();
  }
  if (!screen_) {
    std::fprintf(stderr, "kervo: cannot open a window: %s\n", error.c_str());
    end_process(m, 1);
  }
  wait_ = std::make_unique<EventWait>(screen_->x11(), [this, &m](int x, int y) { moved(m, x, y); });
  remove_files_on_display_loss();
  SDL_StartTextInput();
  frame_interval_us_ = 1'000'000 / static_cast<uint64_t>(screen_->refresh_hz());
  damage_->everything();
}

void SdlWindow::close_screen(Machine&) {
  wait_.reset();
  screen_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::poll(Machine& m, PollKind kind) {
  clock_.polled(kind);
  end_if_signalled(m);
  beeper_->settle();
  if (!screen_) {
    // Without a window only the clock moves.
    wait_without_window(m, next_tick_us(m));
    return;
  }
  const bool new_events = drain_events(m);
  damage_->collect(m);
  // Input the program is about to read means it is busy, not waiting.
  const bool input_waiting = (kind == PollKind::Buttons && m.mouse.has_pending()) ||
                             (kind == PollKind::Keyboard && !m.keyboard.empty());
  if (new_events || input_waiting) {
    quiet_ = false;
    if (frame_due()) present(m);
    return;
  }
  // Nothing new: what the program drew goes on screen now. A single such poll may be a read on
  // the way to drawing (where a click was released, say); only a second one in a row with
  // nothing drawn in between means the program waits, and then so does the host, until an
  // event comes or the clock ticks.
  const bool waiting = quiet_ && damage_->empty();
  quiet_ = true;
  // Pointer motion alone is shown at most once a display refresh, however fast the mouse
  // reports: while the pointer moves, a frame goes out with the first motion after the refresh
  // (above), so the host wakes for the mouse alone; the last motion of a movement waits one more
  // refresh at most. Any other event ends the wait.
  if (unshown_ == Unshown::Motion && !damage_->empty() && !frame_due()) {
    if (wait_for_events(m, last_present_us_ + 2 * frame_interval_us_)) quiet_ = false;
    return;
  }
  present(m);
  if (!waiting) return;
  trace_->caught_up();
  if (wait_for_events(m, clock_.wake_at_us(m.ticks(), microseconds()))) quiet_ = false;
}

uint64_t SdlWindow::microseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void SdlWindow::sleep(Machine& m, unsigned ms) {
  const uint64_t until = microseconds() + uint64_t{ms} * 1000;
  if (!screen_) {
    wait_without_window(m, until);
    return;
  }
  quiet_ = false;
  // What was drawn before the delay is what the delay is for.
  damage_->collect(m);
  present(m);
  for (;;) {
    end_if_signalled(m);
    damage_->collect(m);
    if (frame_due()) present(m);
    if (microseconds() >= until) return;
    uint64_t wake = until;
    if (!damage_->empty()) wake = std::min(wake, last_present_us_ + frame_interval_us_);
    wait_for_events(m, wake);
  }
}

void SdlWindow::beep() {
  beeper_->beep();
}

void SdlWindow::end_process(Machine&, int status) {
  wait_.reset();
  screen_.reset();
  SDL_Quit();
  std::exit(status);
}

bool SdlWindow::drain_events(Machine& m) {
  came_ = false;
  wait_->pump();
  handle_queued(m);
  if (mouse_->pressing()) gather_presses(m);
  keyboard_->settle(m);
  return came_;
}

void SdlWindow::handle_queued(Machine& m) {
  // Pointer motion is taken without a word to the display; anything else may send requests (a
  // capture, full screen) that the next pump sends.
  bool talked = false;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle(m, e);
    talked = talked || e.type != SDL_MOUSEMOTION;
  }
  if (talked) wait_->touched();
}

// Buttons pressed within a moment of each other are pressed together. A release ends the wait at
// once, so a tap is not held back.
void SdlWindow::gather_presses(Machine& m) {
  const uint64_t until = microseconds() + kPressedTogetherUs;
  while (mouse_->pressing()) {
    const uint64_t now = microseconds();
    if (now >= until) break;
    // The wait can also end on what the server sends that is no event of SDL's.
    wait_->until_event(static_cast<int>((until - now + 999) / 1000));
    handle_queued(m);
  }
  mouse_->waited_for_companions();
}

bool SdlWindow::wait_for_events(Machine& m, uint64_t until_us) {
  const uint64_t now = microseconds();
  if (now >= until_us) return false;
  if (!wait_->until_event(static_cast<int>((until_us - now + 999) / 1000))) return false;
  drain_events(m);
  return true;
}

void SdlWindow::wait_without_window(Machine& m, uint64_t until_us) {
  for (;;) {
    end_if_signalled(m);
    const uint64_t now = microseconds();
    if (now >= until_us) return;
    // Short steps, so that a signal is acted on soon.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::min<uint64_t>(until_us - now, 20'000)));
  }
}

void SdlWindow::handle(Machine& m, const SDL_Event& e) {
  came_ = true;
  switch (e.type) {
    case SDL_QUIT:
      m.end_from_outside();
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          screen_->resized();
          damage_->everything();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          damage_->everything();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          mouse_->focus_lost(m);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          m.end_from_outside();
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      moved(m, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      trace_->input("button");
      unshown_ = Unshown::Input;
      mouse_->button(m, e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                     screen_->screen_x(e.button.x), screen_->screen_y(e.button.y));
      break;
    case SDL_KEYDOWN:
      trace_->input("key");
      unshown_ = Unshown::Input;
      if (alt_enter(e.key.keysym)) {
        if (e.key.repeat == 0) screen_->toggle_fullscreen();
      } else {
        keyboard_->key_down(m, e.key.keysym);
      }
      break;
    case SDL_KEYUP:
      keyboard_->key_up(m, e.key.keysym);
      break;
    case SDL_TEXTINPUT:
      trace_->input("key");
      unshown_ = Unshown::Input;
      keyboard_->text(m, e.text.text);
      break;
    default:
      break;
  }
}

void SdlWindow::moved(Machine& m, int x, int y) {
  came_ = true;
  trace_->input("motion");
  if (unshown_ == Unshown::Nothing) unshown_ = Unshown::Motion;
  mouse_->moved(m, screen_->screen_x(x), screen_->screen_y(y));
}

void SdlWindow::present(Machine& m) {
  if (damage_->empty()) return;
  screen_->paint(m, *damage_);
  // A frame's requests have gone out, and what SDL's XSync read meanwhile waits in Xlib's queue
  // for the next pump. The first frame also hides the desktop pointer after it.
  if (!shown_) wait_->touched();
  shown_ = true;
  damage_->clear();
  unshown_ = Unshown::Nothing;
  last_present_us_ = microseconds();
  trace_->presented();
}

bool SdlWindow::frame_due() {
  return microseconds() - last_present_us_ >= frame_interval_us_;
}

uint64_t SdlWindow::next_tick_us(Machine& m) {
  return next_tick_at_us(m.ticks());
}

void SdlWindow::end_if_signalled(Machine& m) {
  if (signalled != 0) m.end_from_outside();
}

}  // namespace kervo
