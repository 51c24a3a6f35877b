#include "host/web/page.h"

#include <emscripten.h>

#include <algorithm>

#include "host/web/canvas.h"
#include "host/web/events.h"
#include "platform/pc/machine.h"

namespace kervo {

namespace {

// The page's side of the host: the functions page.js sets on Module.kervo.

// Sleeps until the page wakes the program (an event came) or timeout_ms have passed.
EM_JS(void, web_wait, (double timeout_ms),
      { Asyncify.handleSleep(function(wakeUp) { Module.kervo.sleep(timeout_ms, wakeUp); }); });

// Pixels at `rgba` (a row of w pixels after another) for the area at (x, y): the page takes a
// copy and puts it on the canvas at its next animation frame.
EM_JS(void, web_show, (const uint8_t* rgba, int x, int y, int w, int h),
      { Module.kervo.show(HEAPU8.subarray(rgba, rgba + w * h * 4), x, y, w, h); });

// The program waits for input: the page looks at the folder for files saved since.
EM_JS(void, web_settled, (), { Module.kervo.settled(); });

EM_JS(void, web_beep, (), { Module.kervo.beep(); });

EM_JS(void, web_ended, (int status, bool screen_shown),
      { Module.kervo.ended(status, screen_shown); });

}  // namespace

WebPage::WebPage() : start_ms_(emscripten_get_now()) {}

void WebPage::open_screen(Machine&) {
  screen_shown_ = true;
  loop_.damage().everything();
}

void WebPage::close_screen(Machine& m) {
  // The canvas keeps the last picture, so it must be the last one drawn.
  loop_.show_now(m);
}

void WebPage::poll(Machine& m, PollKind kind) {
  loop_.poll(m, kind);
}

uint64_t WebPage::microseconds() {
  return static_cast<uint64_t>((emscripten_get_now() - start_ms_) * 1000.0);
}

void WebPage::sleep(Machine& m, unsigned ms) {
  loop_.delay(m, ms);
}

void WebPage::beep() {
  web_beep();
}

void WebPage::end_process(Machine& m, int status) {
  // A run that never opened the screen (a broken file) leaves the canvas as it was.
  if (screen_shown_) loop_.show_now(m);
  web_ended(status, screen_shown_);
  // Nothing is left to run: the program sleeps for good, costing nothing.
  for (;;) web_wait(1e9);
}

bool WebPage::take_events(Machine& m) {
  auto& events = web_events();
  const bool any = !events.empty();
  while (!events.empty()) {
    const WebEvent e = events.front();
    events.pop_front();
    switch (e.kind) {
      case WebEvent::Kind::Pointer: {
        const int x = std::clamp(e.x, 0, kScreenWidth - 1);
        const int y = std::clamp(e.y, 0, kScreenHeight - 1);
        mouse_.moved(m, x, y);
        mouse_.buttons(m, e.buttons & 7, x, y);
        break;
      }
      case WebEvent::Kind::Keystroke:
        m.keyboard.host_press(e.key, e.mod);
        break;
      case WebEvent::Kind::Text:
        m.keyboard.host_type(e.typed);
        break;
      case WebEvent::Kind::AltReleased:
        m.keyboard.host_alt_released();
        break;
      case WebEvent::Kind::FocusLost:
        mouse_.focus_lost(m);
        break;
    }
  }
  return any;
}

bool WebPage::wait_for(Machine&, uint64_t us) {
  if (web_events().empty()) web_wait(static_cast<double>(us) / 1000.0);
  return !web_events().empty();
}

void WebPage::settled() {
  web_settled();
}

void WebPage::show(Machine& m, const Damage& damage) {
  auto show_area = [&](const Rect& area) {
    const Rect a = intersect(area, screen_rect());
    if (a.empty()) return;
    const size_t w = static_cast<size_t>(a.width()), h = static_cast<size_t>(a.height());
    composed_.resize(w * h);
    m.compose(a, composed_.data(), w);
    for (uint32_t& p : composed_) p = canvas_pixel(p);
    web_show(reinterpret_cast<const uint8_t*>(composed_.data()), a.left, a.top, a.width(),
             a.height());
  };
  if (damage.is_everything()) {
    show_area(screen_rect());
  } else {
    for (const Rect& area : damage.areas()) show_area(area);
  }
}

}  // namespace kervo
