#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/placement.h"
#include "platform/geometry.h"

namespace kervo {

class Machine;
class Damage;
class SdlX11;

// The window and the picture in it: 640 x 480 at the largest whole-number scale that fits,
// square pixels, centred on black, the desktop pointer hidden over it from the first frame on.
// Pixels go straight into the window surface; an SDL renderer would load a software OpenGL for
// nothing. On X11 small frames go past SDL (SdlX11).
class SdlScreen {
 public:
  // The window, at the scale that fits the desktop's usable area; nullptr with error set when
  // there is no display to open it on.
  static std::unique_ptr<SdlScreen> open(const char* title, std::string* error);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  SDL_Window* window() const { return window_; }
  // What the window does past SDL on X11; nullptr on other video drivers.
  SdlX11* x11() const { return x11_.get(); }
  int refresh_hz() const;
  void toggle_fullscreen();
  // The window's size changed: the picture is placed anew, for the mouse at once, and
  // everything repainted.
  void resized();

  // The screen pixel under a window position, clamped to the screen.
  int screen_x(int window_x) const { return placement_.screen_x(window_x); }
  int screen_y(int window_y) const { return placement_.screen_y(window_y); }

  // Draws the damaged parts of the machine's picture and shows them.
  void paint(const Machine& m, const Damage& damage);

 private:
  explicit SdlScreen(SDL_Window* window);
  void place(SDL_Surface* surface);
  void draw(const Machine& m, const Rect& area);
  // Shows the areas drawn.
  void show(const SDL_Surface& surface);

  SDL_Window* window_;
  std::unique_ptr<SdlX11> x11_;
  SDL_Surface* surface_ = nullptr;
  bool placed_ = false;
  bool pointer_hidden_ = false;
  Placement placement_;
  std::vector<uint32_t> composed_;
  std::vector<uint32_t> row_;
  std::vector<SDL_Rect> shown_;
};

}  // namespace kervo
