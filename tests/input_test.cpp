#include "input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/regs.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using Input = Pc;

constexpr KeyStroke kEnterKey{13, 0x1C};

TEST_F(Input, KeyCodesFromTheBiosPairs) {
  struct Case {
    KeyStroke k;
    int16_t code;
  };
  const Case cases[] = {{{'a', 0x1E}, 'a'}, {{13, 0x1C}, 13},    {{0, 0x21}, 333},
                        {{0, 0x12}, 318},   {{0, 0x2D}, 345},    {{0, 0x48}, 372},
                        {{0, 0x50}, 380},   {{0xE0, 0x48}, 224}, {{1, 0x1E}, 1},
                        {{0, 0x00}, 300},   {{0xFF, 0x00}, 255}, {{0, 0xFF}, 555}};
  for (const Case& c : cases) host.key(c.k);
  RunOutcome out = run([&] {
    for (const Case& c : cases) {
      EXPECT_EQ(keypress(), c.code) << "peeking leaves the key waiting";
      EXPECT_EQ(input(), c.code);
      EXPECT_EQ(xmouse, -1);
      EXPECT_EQ(ymouse, -1);
    }
  });
  EXPECT_TRUE(out.exited);
  EXPECT_FALSE(m.keyboard.console_has_pending()) << "every key was taken whole";
}

TEST_F(Input, TheConsoleReadHandsTheScanCodeOfAnExtendedKeyNext) {
  host.key(0, 0x3B).key('x', 0x2D).key(0, 0);
  run([] {
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 0x3B);
    EXPECT_EQ(getch(), 'x');
    EXPECT_EQ(getch(), 0) << "a (0, 0) key takes a single read";
  });
  EXPECT_FALSE(m.keyboard.console_has_pending());
}

TEST_F(Input, AWaitingKeyWinsOverAHeldButton) {
  // The key and the press both arrive before the program's first look.
  host.check([](Machine& mm) {
    mm.mouse.host_buttons(1, 100, 100);
    mm.keyboard.host_type({'k', 0x25});
  });
  host.move(100, 100).release();
  int16_t first = 0, second = 0;
  run([&] {
    first = input();
    second = input();
  });
  EXPECT_EQ(first, 'k');
  EXPECT_EQ(second, 1) << "the click is still seen: it was held until released";
  EXPECT_EQ(xmouse, 100);
}

TEST_F(Input, AClickReportsThePressAndReleasePoints) {
  host.move(10, 20).press(1).move(30, 40).press(2).release();
  int16_t r = 0;
  run([&] { r = input(); });
  EXPECT_EQ(r, 1) << "the mask seen at the press";
  EXPECT_EQ(xmouse1, 10);
  EXPECT_EQ(ymouse1, 20);
  EXPECT_EQ(xmouse, 30);
  EXPECT_EQ(ymouse, 40);
}

TEST_F(Input, EveryPressIsSeenEvenWhenPressAndReleaseComeTogether) {
  // Both reach the driver before the program looks, as a quick tap on a touchpad does.
  host.check([](Machine& mm) {
    mm.mouse.host_buttons(1, 5, 6);
    mm.mouse.host_buttons(0, 5, 6);
    mm.mouse.host_buttons(2, 7, 8);
    mm.mouse.host_buttons(0, 7, 8);
  });
  int16_t a = 0, b = 0;
  run([&] {
    a = input();
    b = input();
  });
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(xmouse, 7);
}

// Clicks and keys that the desktop hands over in one go, as it does when the user types right
// after a click: input() gives every one of them, a click finished before a key ahead of it, and
// a key typed while a button is held ahead of that click. Each result is "code@xmouse,ymouse".
TEST_F(Input, ClicksAndKeysDeliveredTogetherAllArriveInTheirOrder) {
  const KeyStroke k{'k', 0x25}, down{0, 0x50};
  struct Case {
    const char* name;
    std::function<void(ScriptedHost&)> script;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"a tap, then a key",
       [&](ScriptedHost& h) { h.click(50, 60).key(k); },
       {"1@50,60", "107@-1,-1"}},
      {"a tap, then an extended key",
       [&](ScriptedHost& h) { h.click(50, 60).key(down); },
       {"1@50,60", "380@-1,-1"}},
      {"a key, then a tap",
       [&](ScriptedHost& h) { h.key(k).click(50, 60); },
       {"107@-1,-1", "1@50,60"}},
      {"an extended key, then a tap",
       [&](ScriptedHost& h) { h.key(down).click(50, 60); },
       {"380@-1,-1", "1@50,60"}},
      {"a tap, a key, a right tap",
       [&](ScriptedHost& h) { h.click(5, 6).key(k).click(7, 8, 2); },
       {"1@5,6", "107@-1,-1", "2@7,8"}},
      {"a tap, two keys, a tap",
       [&](ScriptedHost& h) { h.click(5, 6).key(k).key(kEnterKey).click(7, 8); },
       {"1@5,6", "107@-1,-1", "13@-1,-1", "1@7,8"}},
      {"a press, then a key while it is held",
       [&](ScriptedHost& h) { h.move(5, 6).press(1).key(k).move(7, 8).release(); },
       {"107@-1,-1", "1@7,8"}},
  };
  for (const Case& c : cases) {
    ScriptedHost h;
    Machine pc(h);
    h.together(c.script);
    std::vector<std::string> seen;
    const RunOutcome out = run_scripted([&] {
      for (;;) {
        const int16_t r = input();
        seen.push_back(std::to_string(r) + "@" + std::to_string(xmouse) + "," +
                       std::to_string(ymouse));
      }
      return 0;
    });
    EXPECT_FALSE(out.exited) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(pc.keyboard.waiting(), 0u) << c.name;
    EXPECT_FALSE(pc.mouse.has_pending()) << c.name;
  }
}

// What input() gives, and where the globals say the click was, after the program has done one
// thing and the desktop has sent some events. A key 'z' ends every script, so a click that is
// not seen gives 'z'.
TEST_F(Input, WhatInputSeesOfTheButtons) {
  using When = ScriptedHost::When;
  const auto anytime = When::Anytime;
  const KeyStroke z{'z', 0x2C};
  enum class Before { Nothing, TextEntry, Delay };
  struct Case {
    const char* name;
    Before before;
    std::function<void(ScriptedHost&)> script;
    int16_t result, x, y, x1, y1;
  };
  const Case cases[] = {
      {"a tap between two polls", Before::Nothing,
       [](ScriptedHost& h) {
         h.check([](Machine& mm) {
           mm.mouse.host_buttons(1, 5, 6);
           mm.mouse.host_buttons(0, 7, 8);
         });
       },
       1, 7, 8, 5, 6},
      {"a click while only inputk is called", Before::TextEntry,
       [&](ScriptedHost& h) { h.type("a").click(50, 60, 1, anytime).key(kEnterKey); }, 'z', -1, -1,
       0, 0},
      {"a click during a delay", Before::Delay,
       [&](ScriptedHost& h) { h.click(50, 60, 2, anytime); }, 'z', -1, -1, 0, 0},
      {"a button held across the end of text entry", Before::TextEntry,
       [&](ScriptedHost& h) {
         h.type("a").move(50, 60, anytime).press(1, anytime).key(kEnterKey);
         h.move(70, 80).release();
       },
       1, 70, 80, 70, 80},
      {"both buttons in one batch", Before::Nothing,
       [](ScriptedHost& h) {
         h.move(30, 40).check([](Machine& mm) {
           mm.mouse.host_buttons(2, 30, 40);
           mm.mouse.host_buttons(3, 30, 40);
         });
         h.release();
       },
       3, 30, 40, 30, 40},
      {"right, then left a poll apart", Before::Nothing,
       [](ScriptedHost& h) { h.move(30, 40).press(2).press(1).move(31, 41).release(); }, 2, 31, 41,
       30, 40},
  };
  for (const Case& c : cases) {
    ScriptedHost h;
    Machine pc(h);
    c.script(h);
    h.key(z);
    xmouse = ymouse = xmouse1 = ymouse1 = 0;
    int16_t r = 0, next = 0, x = 0, y = 0, x1 = 0, y1 = 0;
    const RunOutcome out = run_scripted([&] {
      if (c.before == Before::TextEntry) {
        while (inputk() != kEnterKey.ch) biostime(0, 0);
      } else if (c.before == Before::Delay) {
        delay(150);
      }
      r = input();
      x = xmouse, y = ymouse, x1 = xmouse1, y1 = ymouse1;
      next = r == z.ch ? r : input();
      return 0;
    });
    EXPECT_TRUE(out.exited) << c.name;
    EXPECT_EQ(r, c.result) << c.name;
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
    EXPECT_EQ(x1, c.x1) << c.name;
    EXPECT_EQ(y1, c.y1) << c.name;
    EXPECT_EQ(next, z.ch) << c.name << ": nothing else is seen";
    EXPECT_EQ(h.steps_left(), 0u) << c.name << ": every step was taken";
  }
}

TEST_F(Input, InputkNeverWaitsAndNeverLooksAtTheMouse) {
  host.click(50, 60);
  xmouse = 123;
  int16_t k = -5;
  run([&] { k = inputk(); });
  EXPECT_EQ(k, 0);
  EXPECT_EQ(xmouse, 123);
}

TEST_F(Input, TheHideCounterNests) {
  EXPECT_TRUE(m.mouse.visible());
  hidemouse();
  hidemouse();
  showmouse();
  EXPECT_FALSE(m.mouse.visible());
  showmouse();
  showmouse();
  EXPECT_TRUE(m.mouse.visible());
  EXPECT_EQ(m.mouse.hide_counter(), 0) << "show on a visible pointer changes nothing";
  initmouse_hard();
  EXPECT_EQ(m.mouse.hide_counter(), -1);
}

TEST_F(Input, PositionLimitsAndPlacement) {
  set_horiz_vp(300, 100);
  set_vert_vp(200, 50);
  placemouse(10, 400);
  EXPECT_EQ(m.mouse.x(), 100);
  EXPECT_EQ(m.mouse.y(), 200);
  m.mouse.host_move(639, 0);
  EXPECT_EQ(m.mouse.x(), 300);
  EXPECT_EQ(m.mouse.y(), 50);
  host.move(0, 0);
  int16_t x = 0, y = 0;
  run([&] { wheremouse(&x, &y); });
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
}

TEST_F(Input, ThePointerIsComposedByTheDriversRule) {
  // Columns: black, white, transparent, inverted; the pointer's hot spot at its second pixel.
  uint16_t shape[32] = {};
  for (int r = 0; r < 16; ++r) {
    shape[r] = 0x3FFF;       // screen mask: 0 0 1 1 ...
    shape[16 + r] = 0x5000;  // cursor mask: 0 1 0 1 0 ...
  }
  new_ms_cursor(shape, 1, 0);
  placemouse(11, 20);
  m.screen.fill({10, 20, 13, 20}, 6);
  m.screen.set(10, 21, 3);
  std::vector<uint32_t> frame(640 * 480);
  m.compose(screen_rect(), frame.data(), 640);
  auto shown = [&](int x, int y) { return frame[static_cast<size_t>(y * 640 + x)]; };
  EXPECT_EQ(shown(10, 20), m.colours.argb(0));
  EXPECT_EQ(shown(11, 20), m.colours.argb(15));
  EXPECT_EQ(shown(12, 20), m.colours.argb(6));
  EXPECT_EQ(shown(13, 20), m.colours.argb(6 ^ 15));
  EXPECT_EQ(shown(14, 20), m.colours.argb(0)) << "the transparent rest of the row over black";
  EXPECT_EQ(shown(10, 21), m.colours.argb(0));
  EXPECT_EQ(m.screen.get(11, 20), 6) << "getpixel never sees the pointer";
  hidemouse();
  m.compose(screen_rect(), frame.data(), 640);
  EXPECT_EQ(shown(11, 20), m.colours.argb(6));
  // At the screen's edge the shape is clipped.
  showmouse();
  placemouse(639, 479);
  m.compose(screen_rect(), frame.data(), 640);
  EXPECT_EQ(shown(638, 479), m.colours.argb(0));
}

TEST_F(Input, TheClockCountsBiosTicks) {
  int32_t t0 = 0, t1 = 0, t2 = 0;
  host.advance_ms(1000).advance_ms(0).advance_ms(0);
  run([&] {
    t0 = biostime(0, 0);
    t1 = biostime(0, 0);
    delay(150);
    t2 = biostime(0, 0);
  });
  EXPECT_EQ(t0, 18) << "1193182 / 65536 ticks a second";
  EXPECT_EQ(t1, 18);
  EXPECT_EQ(t2, 20) << "delay lets the time pass";
}

}  // namespace
}  // namespace kervo::test
