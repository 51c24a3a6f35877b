#include "host/sdl/wait.h"

#include <poll.h>

#include <utility>

#include "host/sdl/x11.h"

namespace kervo {

EventWait::EventWait(SdlX11* x11, std::function<void(int, int)> moved)
    : x11_(x11), moved_(std::move(moved)) {}

bool EventWait::until_event(int timeout_ms) {
  // What Xlib holds, requests unsent or events read on the way, goes out or in first: after that,
  // what is still to come from the display can only be on the socket. What SDL takes from
  // elsewhere (an input method over D-Bus) only its pump reads, so it pumps now and then anyway.
  if (touched_ || (x11_ != nullptr && x11_->queued()) ||
      std::chrono::steady_clock::now() - pumped_ >= kPumpAnyway)
    pump_now();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  if (x11_ == nullptr) return SDL_WaitEventTimeout(nullptr, timeout_ms) != 0;
  pollfd connection{x11_->connection(), POLLIN, 0};
  const int ready = poll(&connection, 1, timeout_ms);
  if (ready == 0) looked();
  if (ready <= 0) return false;
  const bool moved = take();
  return moved || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void EventWait::pump() {
  if (touched_ || x11_ == nullptr) {
    pump_now();
  } else if (x11_->queued() || news()) {
    take();
  }
}

bool EventWait::take() {
  x11_->read();
  looked();
  bool moved = false;
  for (int x, y; x11_->take_motion(&x, &y);) {
    moved_(x, y);
    moved = true;
  }
  if (x11_->queued()) pump_now();
  return moved;
}

void EventWait::pump_now() {
  touched_ = false;
  if (x11_ != nullptr) x11_->hand_motion_to_sdl();
  SDL_PumpEvents();
  looked();
  pumped_ = looked_;
}

void EventWait::looked() {
  looked_ = std::chrono::steady_clock::now();
}

bool EventWait::news() {
  if (std::chrono::steady_clock::now() - looked_ < kLook) return false;
  pollfd connection{x11_->connection(), POLLIN, 0};
  if (poll(&connection, 1, 0) != 0) return true;
  looked();
  return false;
}

}  // namespace kervo
