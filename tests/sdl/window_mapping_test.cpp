#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sdl/window.h"
#include "input/input.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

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
  // The left button going down or up at window position (x, y), as the desktop reports it.
  void button(bool pressed, int x, int y) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(sdl);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // A key going down, as the desktop reports it.
  void key(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(sdl);
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  // Where the driver puts the pointer for a press at window position (x, y).
  std::pair<int, int> press_at(int x, int y) {
    button(true, x, y);
    button(false, x, y);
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

// A press in the window and a release outside it, past each edge: the click ends, where the
// button went up, clamped to the screen, and the buttons are up again.
TEST_F(WindowMapping, AReleaseOutsideTheWindowEndsTheClick) {
  using Point = std::pair<int, int>;
  ASSERT_NE(sdl, nullptr);
  resize(1280, 960);
  struct Case {
    int wx, wy;  // the release, outside the window
    int x, y;    // where the click ends
  };
  const Case cases[] = {
      {1400, 500, 639, 250}, {-30, 500, 0, 250}, {600, -5, 300, 0}, {600, 2000, 300, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "released at " << c.wx << "," << c.wy);
    button(true, 415, 315);
    button(false, c.wx, c.wy);
    EXPECT_EQ(but_click(), 1);
    EXPECT_EQ(Point(xmouse1, ymouse1), Point(207, 157));
    EXPECT_EQ(Point(xmouse, ymouse), Point(c.x, c.y));
    EXPECT_EQ(get_ms_button(), 0);
  }
}

// A click and a key that one pump of SDL's hands over, as it does when the user types right after
// a click: the program gets both, the click first.
TEST_F(WindowMapping, AClickAndAKeyInOnePumpBothArriveTheClickFirst) {
  ASSERT_NE(sdl, nullptr);
  resize(640, 480);
  button(true, 100, 200);
  button(false, 100, 200);
  key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  // A second input() waits for ever where the first took what there was.
  ASSERT_EQ(input(), 1);
  EXPECT_EQ(xmouse, 100);
  EXPECT_EQ(ymouse, 200);
  ASSERT_EQ(m.keyboard.waiting(), 1u);
  EXPECT_EQ(input(), 380);
  EXPECT_EQ(xmouse, -1);
  EXPECT_EQ(m.keyboard.waiting(), 0u);
  EXPECT_FALSE(m.mouse.has_pending());
}

}  // namespace
}  // namespace kervo
