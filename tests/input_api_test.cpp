// The toolkit's input calls that the editor itself does not make.

#include <gtest/gtest.h>

#include "input/input.h"
#include "platform/dos.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using InputApi = Pc;

// getkey waits through idle polls and clock ticks for the key, then takes it whole with no
// console read left over: the character code, or K_EXTENDED plus the scan code.
TEST_F(InputApi, GetkeyWaitsForTheKeyAndTakesIt) {
  struct Case {
    KeyStroke k;
    int16_t code;
  };
  const Case cases[] = {{{'a', 0x1E}, 'a'}, {{0, 0x3B}, K_EXTENDED + 0x3B}, {{0, 0}, K_EXTENDED}};
  for (const Case& c : cases) {
    idle(host);
    host.advance_ticks(3).key(c.k);
  }
  host.click(20, 20);
  int16_t after = 0;
  run([&] {
    for (const Case& c : cases) EXPECT_EQ(getkey(), c.code) << int(c.k.ch) << "/" << int(c.k.scan);
    EXPECT_EQ(keypress(), -1) << "nothing is left waiting";
    after = input();
  });
  EXPECT_FALSE(m.keyboard.console_has_pending());
  EXPECT_EQ(after, K_LEFT_CLICK) << "the click after the keys is the next input";
}

// Every reset of the driver, mshandleroff's among them, hides the pointer, gives back the
// default arrow and frees the pointer to the whole screen.
TEST_F(InputApi, EveryResetGivesBackTheDriversStartState) {
  struct Case {
    const char* name;
    void (*reset)();
  };
  const Case cases[] = {{"mshandleroff", mshandleroff},
                        {"initmouse_hard", initmouse_hard},
                        {"initmouse_soft", initmouse_soft}};
  const uint16_t block[32] = {0x1234, 0x5678};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    new_ms_cursor(block, 3, 4);
    set_horiz_vp(300, 100);
    set_vert_vp(200, 50);
    showmouse();
    c.reset();
    EXPECT_EQ(m.mouse.hide_counter(), -1);
    EXPECT_EQ(m.mouse.shape().screen_mask, MouseDriver::kDefaultArrow.screen_mask);
    EXPECT_EQ(m.mouse.shape().cursor_mask, MouseDriver::kDefaultArrow.cursor_mask);
    EXPECT_EQ(m.mouse.hot().x, 0);
    placemouse(639, 479);
    EXPECT_EQ(m.mouse.x(), 639);
    EXPECT_EQ(m.mouse.y(), 479);
    placemouse(0, 0);
    EXPECT_EQ(m.mouse.x(), 0);
    EXPECT_EQ(m.mouse.y(), 0);
  }
}

}  // namespace
}  // namespace kervo::test
