#pragma once

#include <SDL.h>

#include <memory>

namespace kervo {

// What the window does on X11 past SDL, where SDL 2 spends more on pointer motion than the
// motion itself needs. Once the window is open it takes back SDL's XInput2 requests: the raw
// pointer events on the root window, for a relative mouse mode this program never uses, and the
// touch and motion events on the window, which come as allocated cookies where the core events
// come as they are. It reads the connection itself, takes the pointer motion at the head of
// Xlib's queue without SDL's pump, and puts small frames straight into the window, without the
// round trip that ends SDL's.
class SdlX11 {
 public:
  // Nothing where the window is not on X11.
  static std::unique_ptr<SdlX11> attach(SDL_Window* window);
  ~SdlX11();
  SdlX11(const SdlX11&) = delete;
  SdlX11& operator=(const SdlX11&) = delete;

  int connection() const;
  // Xlib holds events read on the way.
  bool queued() const;
  // What the connection has brings into Xlib's queue.
  void read();
  // The pointer motion at the head of the queue, taken, in window pixels; false when the head
  // is another event or nothing waits.
  bool take_motion(int* x, int* y);
  // Before SDL pumps: it is handed the last motion taken past it, so that where it thinks the
  // pointer is, which it gives a button event, is where the pointer was.
  void hand_motion_to_sdl();
  // Puts these areas of the window surface into the window and sends them; false when the
  // surface is not laid out as the window's pixels are, and SDL must put them.
  bool put(const SDL_Surface& surface, const SDL_Rect* areas, int count);

 private:
  SdlX11() = default;

  struct Xlib;
  std::unique_ptr<Xlib> x_;
};

}  // namespace kervo
