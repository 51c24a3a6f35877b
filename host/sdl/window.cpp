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
#include "host/host_mouse.h"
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
      trace_(std::make_unique<FrameTrace>()) {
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
  loop_.set_frame_interval(1'000'000 / static_cast<uint64_t>(screen_->refresh_hz()));
  loop_.damage().everything();
}

void SdlWindow::close_screen(Machine&) {
  wait_.reset();
  screen_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::poll(Machine& m, PollKind kind) {
  end_if_signalled(m);
  beeper_->settle();
  if (screen_) {
    loop_.poll(m, kind);
  } else {
    // Without a window only the clock moves.
    wait_without_window(m, next_tick_at_us(m.ticks()));
  }
}

uint64_t SdlWindow::microseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void SdlWindow::sleep(Machine& m, unsigned ms) {
  if (screen_) {
    // A signal that came before the wait would not cut it short.
    end_if_signalled(m);
    loop_.delay(m, ms);
  } else {
    wait_without_window(m, microseconds() + uint64_t{ms} * 1000);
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

bool SdlWindow::take_events(Machine& m) {
  came_ = false;
  wait_->pump();
  handle_queued(m);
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

bool SdlWindow::wait_for(Machine& m, uint64_t us) {
  // The wait can also end on what the server sends that is no event of SDL's, or on a signal.
  const bool came = wait_->until_event(static_cast<int>((us + 999) / 1000));
  end_if_signalled(m);
  return came;
}

void SdlWindow::show(Machine& m, const Damage& damage) {
  screen_->paint(m, damage);
  // A frame's requests have gone out, and what SDL's XSync read meanwhile waits in Xlib's queue
  // for the next pump. The first frame also hides the desktop pointer after it.
  if (!shown_) wait_->touched();
  shown_ = true;
  unshown_ = Unshown::Nothing;
  trace_->presented();
}

HostMouse& SdlWindow::mouse() {
  return mouse_->host_mouse();
}

void SdlWindow::events_taken(Machine& m) {
  keyboard_->settle(m);
}

void SdlWindow::settled() {
  trace_->caught_up();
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
          loop_.damage().everything();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          loop_.damage().everything();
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

void SdlWindow::end_if_signalled(Machine& m) {
  if (signalled != 0) m.end_from_outside();
}

}  // namespace kervo
