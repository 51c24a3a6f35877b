/*
 * Opens the window and turns the machine's picture into window pixels. A paint fetches the window
 * surface, places the picture on it if the surface or the window has changed, then composes each
 * damaged area, enlarges it into the surface and sends just those rectangles to the display.
 * Placement and surface are shared state: drawing relies on both having been set for the current
 * surface, and a cleared placed_ makes the next paint set them again and redraw everything.
 */
#include "host/sdl/screen.h"

#include <algorithm>
#include <cstring>

#include "host/damage.h"
#include "host/placement.h"
#include "host/sdl/x11.h"
#include "platform/pc/machine.h"

namespace kervo {

namespace {

// Up to this many window pixels a frame goes through Xlib's own requests, which need no round
// trip; more go through the shared memory that SDL's surface is on X11.
constexpr size_t kPutPixels = 64 * 1024;

// compose() writes 0xAARRGGBB, which these surfaces take as it is.
bool takes_argb(const SDL_Surface* s) {
  // SDL's RGB888 is also 32 bits a pixel with the top byte unused, so the alpha byte does no harm
  // there.
  return s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
         s->format->format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

std::unique_ptr<SdlScreen> SdlScreen::open(const char* title, std::string* error) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
  const int scale = Placement::in(usable.w, usable.h).scale;
  SDL_Window* window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                       kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    *error = SDL_GetError();
    return nullptr;
  }
  // From here the screen owns the window, so the failure return below destroys it too.
  std::unique_ptr<SdlScreen> screen(new SdlScreen(window));
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    *error = SDL_GetError();
    return nullptr;
  }
  screen->place(surface);
  return screen;
}

SdlScreen::SdlScreen(SDL_Window* window) : window_(window), x11_(SdlX11::attach(window)) {}

SdlScreen::~SdlScreen() {
  // The X11 side was attached to this window, so it goes first; left to the member's own
  // destructor, it would outlive the window.
  x11_.reset();
  SDL_DestroyWindow(window_);
}

int SdlScreen::refresh_hz() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL gives a rate of 0 when it is unknown; the result is always positive, so a caller may
  // divide by it.
  if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void SdlScreen::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  placed_ = false;
}

void SdlScreen::place(SDL_Surface* surface) {
  surface_ = surface;
  placement_ = Placement::in(surface->w, surface->h);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  placed_ = true;
}

void SdlScreen::resized() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Only the placement is worked out here, from the window's size; the surface is left alone until
  // the next paint fetches it and places the picture again.
  placement_ = Placement::in(w, h);
  placed_ = false;
}

void SdlScreen::paint(const Machine& m, const Damage& damage) {
  // A resize leaves the old surface invalid; asking again gives the new one.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  // Worked out before place(), which sets both placed_ and surface_ and blackens the surface, so
  // that the whole picture has to be drawn again.
  const bool everything = damage.is_everything() || !placed_ || surface != surface_;
  if (!placed_ || surface != surface_) place(surface);

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  shown_.clear();
  if (everything) {
    draw(m, screen_rect());
  } else {
    for (const Rect& area : damage.areas()) draw(m, area);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  if (everything) {
    // The black about the picture too.
    SDL_UpdateWindowSurface(window_);
  } else {
    show(*surface);
  }
  // Hiding the desktop pointer has libXcursor read the cursor themes, so the first picture goes
  // out before it.
  if (!pointer_hidden_) {
    SDL_ShowCursor(SDL_DISABLE);
    pointer_hidden_ = true;
  }
}

void SdlScreen::show(const SDL_Surface& surface) {
  size_t pixels = 0;
  for (const SDL_Rect& r : shown_) pixels += static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
  const int count = static_cast<int>(shown_.size());
  if (pixels == 0) return;
  // When put() returns false, the same rectangles go out through SDL instead.
  if (x11_ != nullptr && pixels <= kPutPixels && x11_->put(surface, shown_.data(), count)) return;
  SDL_UpdateWindowSurfaceRects(window_, shown_.data(), count);
}

void SdlScreen::draw(const Machine& m, const Rect& area) {
  const Rect a = intersect(area, screen_rect());
  if (a.empty()) return;
  const int w = a.width(), h = a.height();
  composed_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  m.compose(a, composed_.data(), static_cast<size_t>(w));

  // The area in window pixels; only a window smaller than the picture clips it.
  const int x0 = placement_.left + a.left * placement_.scale,
            y0 = placement_.top + a.top * placement_.scale;
  // At scale 2, an area 8 pixels wide and 16 high covers 16 by 32 window pixels.
  const SDL_Rect whole{x0, y0, w * placement_.scale, h * placement_.scale};
  const SDL_Rect bounds{0, 0, surface_->w, surface_->h};
  SDL_Rect clip;
  if (!SDL_IntersectRect(&whole, &bounds, &clip)) return;

  const bool direct = takes_argb(surface_);
  const int bytes_per_pixel = surface_->format->BytesPerPixel;
  const size_t row_bytes = static_cast<size_t>(clip.w) * static_cast<size_t>(bytes_per_pixel);
  auto* pixels = static_cast<uint8_t*>(surface_->pixels);
  row_.resize(static_cast<size_t>(whole.w));
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = composed_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    uint32_t* out = row_.data();
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < placement_.scale; ++k) *out++ = src[x];
    }
    // Skips the enlarged pixels cut off at the left: with x0 at -4 and clip.x at 0, copying starts
    // at the fifth.
    const uint32_t* from = row_.data() + (clip.x - x0);
    const uint8_t* written = nullptr;
    for (int k = 0; k < placement_.scale; ++k) {
      const int wy = y0 + y * placement_.scale + k;
      if (wy < clip.y || wy >= clip.y + clip.h) continue;
      uint8_t* dst = pixels + static_cast<ptrdiff_t>(wy) * surface_->pitch +
                     static_cast<ptrdiff_t>(clip.x) * bytes_per_pixel;
      // The first visible line of each picture row is copied or converted; the other lines of that
      // row repeat its finished bytes, so a conversion runs once per row, not once per line.
      if (written != nullptr) {
        std::memcpy(dst, written, row_bytes);
      } else if (direct) {
        std::memcpy(dst, from, row_bytes);
      } else {
        SDL_ConvertPixels(clip.w, 1, SDL_PIXELFORMAT_ARGB8888, from, clip.w * 4,
                          surface_->format->format, dst, surface_->pitch);
      }
      written = dst;
    }
  }
  shown_.push_back(clip);
}

}  // namespace kervo
