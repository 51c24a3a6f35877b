#include "host/sdl/x11.h"

#include <SDL_syswm.h>

#if defined(KERVO_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define KERVO_SDL_X11 1
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#endif

namespace kervo {

#if defined(KERVO_SDL_X11)

struct SdlX11::Xlib {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  // The window's pixel layout, for images over SDL's surface.
  Visual* visual = nullptr;
  int depth = 0;
  // The last motion taken past SDL, not yet handed to it.
  XEvent motion{};
  bool motion_untold = false;
};

namespace {

// SDL has libXi loaded already where it uses XInput2. An empty mask clears what was selected
// for the master devices; the next flush sends it.
void stop_xinput2_pointer_events(Display* display, ::Window window) {
  void* xi = SDL_LoadObject("libXi.so.6");
  if (xi == nullptr) return;
  using SelectEvents = int (*)(Display*, ::Window, XIEventMask*, int);
  auto select = reinterpret_cast<SelectEvents>(SDL_LoadFunction(xi, "XISelectEvents"));
  if (select == nullptr) return;
  XIEventMask none{XIAllMasterDevices, 0, nullptr};
  select(display, DefaultRootWindow(display), &none, 1);
  select(display, window, &none, 1);
}

}  // namespace

std::unique_ptr<SdlX11> SdlX11::attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  std::unique_ptr<SdlX11> x11(new SdlX11);
  x11->x_ = std::make_unique<Xlib>();
  Xlib& x = *x11->x_;
  x.display = info.info.x11.display;
  x.window = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x.display, x.window, &attributes) == 0) return nullptr;
  x.visual = attributes.visual;
  x.depth = attributes.depth;
  x.gc = XCreateGC(x.display, x.window, 0, nullptr);
  stop_xinput2_pointer_events(x.display, x.window);
  return x11;
}

SdlX11::~SdlX11() {
  XFreeGC(x_->display, x_->gc);
}

int SdlX11::connection() const {
  return ConnectionNumber(x_->display);
}

bool SdlX11::queued() const {
  return QLength(x_->display) > 0;
}

void SdlX11::read() {
  XEventsQueued(x_->display, QueuedAfterReading);
}

bool SdlX11::take_motion(int* x, int* y) {
  if (QLength(x_->display) == 0) return false;
  XEvent e;
  XPeekEvent(x_->display, &e);
  if (e.type != MotionNotify || e.xmotion.window != x_->window) return false;
  XNextEvent(x_->display, &x_->motion);
  x_->motion_untold = true;
  *x = x_->motion.xmotion.x;
  *y = x_->motion.xmotion.y;
  return true;
}

void SdlX11::hand_motion_to_sdl() {
  if (!x_->motion_untold) return;
  x_->motion_untold = false;
  XPutBackEvent(x_->display, &x_->motion);
}

bool SdlX11::put(const SDL_Surface& surface, const SDL_Rect* areas, int count) {
  // Xlib copies the pixels into its request at once, so the surface is free again on return
  // and no round trip needs to wait for the server.
  XImage image{};
  image.width = surface.w;
  image.height = surface.h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(surface.pixels);
  image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = x_->depth;
  image.bytes_per_line = surface.pitch;
  image.bits_per_pixel = surface.format->BitsPerPixel;
  image.red_mask = x_->visual->red_mask;
  image.green_mask = x_->visual->green_mask;
  image.blue_mask = x_->visual->blue_mask;
  if (surface.format->BitsPerPixel != 32 || surface.format->Rmask != image.red_mask ||
      surface.format->Gmask != image.green_mask || surface.format->Bmask != image.blue_mask ||
      XInitImage(&image) == 0)
    return false;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& a = areas[i];
    XPutImage(x_->display, x_->window, x_->gc, &image, a.x, a.y, a.x, a.y,
              static_cast<unsigned>(a.w), static_cast<unsigned>(a.h));
  }
  XFlush(x_->display);
  return true;
}

#else

struct SdlX11::Xlib {};

std::unique_ptr<SdlX11> SdlX11::attach(SDL_Window*) {
  return nullptr;
}

SdlX11::~SdlX11() = default;
int SdlX11::connection() const {
  return -1;
}
bool SdlX11::queued() const {
  return false;
}
void SdlX11::read() {}
bool SdlX11::take_motion(int*, int*) {
  return false;
}
void SdlX11::hand_motion_to_sdl() {}
bool SdlX11::put(const SDL_Surface&, const SDL_Rect*, int) {
  return false;
}

#endif

}  // namespace kervo
