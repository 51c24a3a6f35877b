#include "platform/pc/mouse_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kervo {
namespace {

TEST(MouseDriverRules, ThePollingLoopEndsAtASecondLookElsewhereOrADelay) {
  struct Case {
    int polls_elsewhere;
    bool waited;
    bool polling;
  };
  const Case cases[] = {{0, false, true},  {1, false, true}, {2, false, false},
                        {9, false, false}, {0, true, false}, {1, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(polls_buttons(c.polls_elsewhere, c.waited), c.polling)
        << c.polls_elsewhere << " other polls, waited " << c.waited;
  }
}

TEST(MouseDriverRules, PressesBeforeALookJoinAndReleasesNever) {
  struct Case {
    int before, unseen, next;
    bool joined;
  };
  const Case cases[] = {
      {0, 2, 3, true},   // right, then left before the program looks: both
      {0, 1, 3, true},   // the other order
      {0, 1, 5, true},   // left and middle
      {2, 3, 7, true},   // right held and seen; left, then middle, unseen
      {0, 1, 0, false},  // a tap: the release stays its own change
      {1, 0, 1, false},  // a press after a release does not join it
      {3, 1, 0, false},  // releases one by one
      {0, 2, 1, false},  // a press that lets go of the button before
      {1, 1, 3, false},  // nothing unseen to join: the mask is the one seen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joins(c.before, c.unseen, c.next), c.joined)
        << c.before << " seen, " << c.unseen << " unseen, then " << c.next;
  }
}

// One thing the program or the desktop does, in order.
struct Op {
  enum Kind { Look, Elsewhere, KeyRead, Wait, Desk, Move } kind;
  int mask = 0;  // Desk: the buttons the desktop now holds
  int x = 0, y = 0;
};
constexpr Op kLook{Op::Look}, kElsewhere{Op::Elsewhere}, kKeyRead{Op::KeyRead}, kWait{Op::Wait};
Op desk(int mask, int x = 0, int y = 0) {
  return {Op::Desk, mask, x, y};
}

// Plays ops on a fresh driver: a Look is a poll of the buttons and a status call, and each gives
// "mask@x,y".
std::vector<std::string> play(const std::vector<Op>& ops) {
  MouseDriver d;
  std::vector<std::string> seen;
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::Look: {
        d.program_polls(true);
        uint16_t ax = 3, bx = 0, cx = 0, dx = 0;
        d.call(ax, bx, cx, dx, nullptr);
        seen.push_back(std::to_string(bx) + "@" + std::to_string(cx) + "," + std::to_string(dx));
        break;
      }
      case Op::Elsewhere:
        d.program_polls(false);
        break;
      case Op::KeyRead:  // a poll of the keyboard that finds a key, and the key's read
        d.program_polls(false);
        d.program_reads_key();
        break;
      case Op::Wait:
        d.program_waits();
        break;
      case Op::Desk:
        d.host_buttons(op.mask, op.x, op.y);
        break;
      case Op::Move:
        d.host_move(op.x, op.y);
        break;
    }
  }
  return seen;
}

TEST(MouseDriver, WhatEachLookSees) {
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"a tap between two looks is seen, at its own places",
       {kLook, desk(1, 5, 6), desk(0, 7, 8), kLook, kLook, kLook, kLook},
       {"0@0,0", "1@5,6", "1@5,6", "0@7,8", "0@7,8"}},
      {"a tap between two looks with a keyboard poll between them is seen",
       {kLook, kElsewhere, desk(1), desk(0), kLook, kLook, kLook},
       {"0@0,0", "1@0,0", "1@0,0", "0@0,0"}},
      {"a tap between two looks with keys read between them is seen",
       {kLook, kKeyRead, kKeyRead, desk(1), desk(0), kKeyRead, kElsewhere, kLook, kLook, kLook},
       {"0@0,0", "1@0,0", "1@0,0", "0@0,0"}},
      {"a click while only the keyboard and the clock are polled is never seen",
       {kLook, kElsewhere, kElsewhere, desk(1, 5, 6), kElsewhere, desk(0, 7, 8), kLook, kLook},
       {"0@0,0", "0@7,8", "0@7,8"}},
      {"a click during a delay is never seen",
       {kLook, kWait, desk(2), desk(0), kLook, kLook},
       {"0@0,0", "0@0,0", "0@0,0"}},
      {"a click that came while looking but was not seen before a delay is dropped",
       {kLook, desk(1), desk(0), kWait, kLook, kLook},
       {"0@0,0", "0@0,0", "0@0,0"}},
      {"a button held across text entry is seen where it is when the program looks",
       {kElsewhere,
        kElsewhere,
        desk(1, 5, 6),
        {Op::Move, 0, 9, 9},
        kLook,
        kLook,
        desk(0, 3, 4),
        kLook,
        kLook},
       {"1@9,9", "1@9,9", "0@3,4", "0@3,4"}},
      {"both buttons pressed before a look are one press",
       {kLook, desk(2), desk(3), desk(0), kLook, kLook, kLook},
       {"0@0,0", "3@0,0", "3@0,0", "0@0,0"}},
      {"right, then left a look later, stays a right press",
       {kLook, desk(2), kLook, kLook, desk(3), kLook, kLook, desk(0), kLook},
       {"0@0,0", "2@0,0", "2@0,0", "3@0,0", "3@0,0", "0@0,0"}},
      {"releasing one of two buttons and then the other are two changes",
       {desk(3), desk(1), desk(0), kLook, kLook, kLook, kLook},
       {"3@0,0", "3@0,0", "1@0,0", "1@0,0"}},
      {"a move while a change waits is shown after it",
       {desk(1, 5, 6), {Op::Move, 0, 8, 9}, kLook, kLook, kLook},
       {"1@5,6", "1@5,6", "1@8,9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(play(c.ops), c.seen) << c.name;
}

TEST(MouseDriver, WhatItKeepsStaysBoundedWhateverTheDesktopSends) {
  MouseDriver d;
  d.program_polls(true);
  for (int i = 0; i < 100'000; ++i) {
    d.host_buttons(i % 2 == 0 ? 1 : 0, i % 640, 100);
    d.host_move(i % 640, 200);
  }
  EXPECT_LE(d.pending(), MouseDriver::kMostUnseen);
  // What it still tells ends with the buttons as they are: released, where the mouse is.
  uint16_t ax = 3, bx = 0, cx = 0, dx = 0;
  for (size_t i = 0; i < 2 * MouseDriver::kMostUnseen + 2; ++i) {
    ax = 3;
    d.program_polls(true);
    d.call(ax, bx, cx, dx, nullptr);
  }
  EXPECT_FALSE(d.has_pending());
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(cx, 99'999 % 640);
  EXPECT_EQ(dx, 200);
}

TEST(MouseDriver, TheDefaultPointerIsTheDriversArrow) {
  const Shape arrow = {{0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F,
                        0x001F, 0x01FF, 0x00FF, 0x30FF, 0xF87F, 0xF87F, 0xFCFF},
                       {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80,
                        0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000}};
  MouseDriver d;
  EXPECT_EQ(d.shape().screen_mask, arrow.screen_mask) << "at power-on";
  const uint16_t other[32] = {};
  for (uint16_t reset : {0x00, 0x21}) {
    uint16_t ax = 9, bx = 3, cx = 4, dx = 0;
    d.call(ax, bx, cx, dx, other);
    ASSERT_NE(d.shape().screen_mask, arrow.screen_mask);
    ax = reset;
    d.call(ax, bx, cx, dx, nullptr);
    EXPECT_EQ(d.shape().screen_mask, arrow.screen_mask) << "after reset " << reset;
    EXPECT_EQ(d.shape().cursor_mask, arrow.cursor_mask);
    EXPECT_EQ(d.hot().x, 0);
    EXPECT_EQ(d.hot().y, 0);
  }
}

}  // namespace
}  // namespace kervo
