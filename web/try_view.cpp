#include "web/try_view.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include "host/web/canvas.h"
#include "platform/pc/machine.h"

namespace {

// Pixels at `rgba` (a row of w pixels after another) for the area at (x, y) of the try view.
EM_JS(void, web_try_show, (const uint8_t* rgba, int x, int y, int w, int h),
      { Module.kervo.tryShow(HEAPU8.subarray(rgba, rgba + w * h * 4), x, y, w, h); });

// The host of a machine that only draws: the test screen is drawn without a poll, a wait or an
// end of the process.
class StillHost : public kervo::Host {
 public:
  void poll(kervo::Machine&, kervo::PollKind) override {}
  uint64_t microseconds() override { return 0; }
  void sleep(kervo::Machine&, unsigned) override {}
  [[noreturn]] void end_process(kervo::Machine&, int) override { std::abort(); }
};

}  // namespace

// What the machine showed once the test screen was drawn. A machine is the current one for as
// long as it exists, so each call makes its own from this and lets it go before it returns.
struct TryView::Drawn {
  kervo::Framebuffer screen;
  kervo::ColourRegisters colours;
  kervo::MouseDriver mouse;
};

TryView::TryView() = default;
TryView::~TryView() = default;

void TryView::draw(const kervo::msh::Trial& trial) {
  StillHost host;
  auto pc = std::make_unique<kervo::Machine>(host);  // too large for the stack
  kervo::msh::show_test_screen(trial);
  drawn_.reset(new Drawn{pc->screen, pc->colours, pc->mouse});
  whole_ = true;
}

void TryView::clear() {
  drawn_.reset();
}

void TryView::show(int x, int y) {
  if (!drawn_) return;
  StillHost host;
  auto pc = std::make_unique<kervo::Machine>(host);
  pc->screen = drawn_->screen;
  pc->colours = drawn_->colours;
  // The user's mouse, as a window host reports it.
  drawn_->mouse.host_move(x, y);
  pc->mouse = drawn_->mouse;
  const kervo::Rect now = pc->mouse.pointer_rect();
  const kervo::Rect area = whole_ ? kervo::screen_rect() : kervo::unite(pointer_, now);
  pointer_ = now;
  whole_ = false;
  std::vector<uint32_t> pixels(static_cast<size_t>(area.width()) * area.height());
  pc->compose(area, pixels.data(), static_cast<size_t>(area.width()));
  for (uint32_t& p : pixels) p = kervo::canvas_pixel(p);
  web_try_show(reinterpret_cast<const uint8_t*>(pixels.data()), area.left, area.top, area.width(),
               area.height());
}
