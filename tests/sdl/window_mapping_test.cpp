#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/input.h"
#include "platform/graphics.h"
#include "platform/host/sdl_window.h"
#include "platform/machine.h"

namespace kervo {
namespace {

// The real window on SDL's offscreen driver: mouse positions in the window come back as the
// screen pixels under them, at every scale the window takes.
class WindowMapping : public ::testing::Test {
 protected:
  WindowMapping() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    int d = VGA, g = VGAHI;
    initgraph(&d, &g, "");
    initmouse_soft();
    showmouse();
    sdl = SDL_GetWindowFromID(1);
  }
  ~WindowMapping() override { closegraph(); }

  void resize(int w, int h) {
    SDL_SetWindowSize(sdl, w, h);
    get_ms_button();  // a poll takes the resize in
  }
  // Where the driver puts the pointer for a press at window position (x, y).
  std::pair<int, int> press_at(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(sdl);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    but_click();
    return {xmouse1, ymouse1};
  }

  SdlWindow window;
  Machine m{window};
  SDL_Window* sdl = nullptr;
};

TEST_F(WindowMapping, PositionsMapBackAtEveryScale) {
  ASSERT_NE(sdl, nullptr);
  struct Case {
    int w, h;
    int wx, wy;  // a window position
    int x, y;    // the screen pixel under it
  };
  const Case cases[] = {
      {640, 480, 207, 157, 207, 157},
      {640, 480, 639, 479, 639, 479},
      {1280, 960, 415, 315, 207, 157},
      {1280, 960, 1279, 959, 639, 479},
      {1920, 1440, 621, 471, 207, 157},
      {1920, 1080, 320 + 414, 60 + 314, 207, 157},
      {1920, 1080, 10, 10, 0, 0},
      {1920, 1080, 1910, 1070, 639, 479},
      {2560, 1920, 4 * 207 + 3, 4 * 157 + 3, 207, 157},
      {1100, 700, 230 + 207, 110 + 157, 207, 157},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.wx << "," << c.wy);
    resize(c.w, c.h);
    EXPECT_EQ(press_at(c.wx, c.wy), std::make_pair(c.x, c.y));
  }
}

}  // namespace
}  // namespace kervo
