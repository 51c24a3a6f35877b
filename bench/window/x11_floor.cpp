// kervo_x11_floor: the least that an X11 program costs which draws its own pointer, as the
// editor must: the floor the end-to-end bench sets beside the editor for pointer motion. A
// 1280 x 960 window on Xlib alone; at every pointer move the 32 x 32 window pixels of a 2x
// pointer are drawn where the pointer is and put with XPutImage, together with the old place;
// a press paints a square under the pointer. Each goes out in one flush; the loop sleeps in
// XNextEvent. Nothing else: no toolkit, no frame pacing. Like the editor, whose mouse driver
// starts its pointer in the middle of the screen, it shows its pointer from the first frame on,
// in the middle of the window until the first move: the first frame is the first time the
// window shows more than one colour, which is what the probe times.
//
// Usage: kervo_x11_floor
// Ends when the window is closed or on SIGTERM.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 960, kPointer = 32;
constexpr uint32_t kBackground = 0xFF0000AA, kInk = 0xFFFFFFFF, kPaint = 0xFF000000;

struct Area {
  int x, y, w, h;
};

class Floor {
 public:
  Floor(Display* d, Window w)
      : d_(d), w_(w), gc_(XCreateGC(d, w, 0, nullptr)), pixels_(kWidth * kHeight, kBackground) {
    image_ = XCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, 0,
                          reinterpret_cast<char*>(pixels_.data()), kWidth, kHeight, 32, 0);
    fill(pointer_, kInk);
  }
  ~Floor() {
    image_->data = nullptr;  // the pixels are the vector's
    XDestroyImage(image_);
    XFreeGC(d_, gc_);
  }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;

  void expose() {
    put({0, 0, kWidth, kHeight});
    XFlush(d_);
  }

  void moved(int x, int y) {
    const Area old = pointer_;
    fill(old, kBackground);
    pointer_ = {x, y, kPointer, kPointer};
    fill(pointer_, kInk);
    put(old);
    put(pointer_);
    XFlush(d_);
  }

  void pressed(int x, int y) {
    const Area square{x - 14, y - 14, 28, 28};
    fill(square, kPaint);
    put(square);
    XFlush(d_);
  }

 private:
  void fill(Area a, uint32_t colour) {
    for (int y = std::max(a.y, 0); y < std::min(a.y + a.h, kHeight); ++y)
      for (int x = std::max(a.x, 0); x < std::min(a.x + a.w, kWidth); ++x)
        pixels_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = colour;
  }

  void put(Area a) {
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min(a.x + a.w, kWidth), y1 = std::min(a.y + a.h, kHeight);
    if (x0 >= x1 || y0 >= y1) return;
    XPutImage(d_, w_, gc_, image_, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
              static_cast<unsigned>(y1 - y0));
  }

  Display* d_;
  Window w_;
  GC gc_;
  std::vector<uint32_t> pixels_;
  XImage* image_ = nullptr;
  Area pointer_{(kWidth - kPointer) / 2, (kHeight - kPointer) / 2, kPointer, kPointer};
};

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "kervo_x11_floor: no display\n");
    return 1;
  }
  if (DefaultDepth(d, DefaultScreen(d)) != 24) {
    std::fprintf(stderr, "kervo_x11_floor: needs a 24-bit display\n");
    return 1;
  }
  // The window's own background is the frame's, so that a frame not yet wholly put is not taken
  // for the picture.
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, kWidth, kHeight, 0, 0,
                                       kBackground & 0xFFFFFF);
  XStoreName(d, w, "kervo_x11_floor");
  XSelectInput(d, w, ExposureMask | PointerMotionMask | ButtonPressMask);
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  XMapWindow(d, w);
  {
    Floor floor(d, w);
    for (;;) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == Expose && e.xexpose.count == 0) floor.expose();
      if (e.type == MotionNotify) floor.moved(e.xmotion.x, e.xmotion.y);
      if (e.type == ButtonPress) floor.pressed(e.xbutton.x, e.xbutton.y);
      if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == close) break;
    }
  }
  XCloseDisplay(d);
  return 0;
}
