#include "host/damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/pc/machine.h"

namespace kervo {
namespace {

constexpr size_t kPixels = size_t{kScreenWidth} * kScreenHeight;
constexpr size_t kArea = 16 * 16;  // the pointer's

// A window that repaints only what Damage names, as the hosts do, over a grey screen with the
// driver's arrow at (100, 100). After each frame it must show what the machine shows now,
// pointer and all: a place left out keeps a stale picture.
class DamageTest : public ::testing::Test {
 protected:
  DamageTest() : shown_(kPixels, 0) {
    m.screen.fill(screen_rect(), 7);
    show_pointer();
    move_pointer(100, 100);
    frame();
  }

  // A host's look at the machine between frames: it collects at every poll.
  void look() { damage.collect(m); }
  // A frame: what was damaged composed afresh onto the window.
  void frame() {
    damage.collect(m);
    repainted = 0;
    if (damage.is_everything()) {
      repaint(screen_rect());
    } else {
      for (const Rect& area : damage.areas()) repaint(area);
    }
    damage.clear();
  }
  // Whether the window shows the machine's picture now, or the first pixel where it does not.
  ::testing::AssertionResult shows_the_picture() const {
    std::vector<uint32_t> now(kPixels);
    m.compose(screen_rect(), now.data(), kScreenWidth);
    for (size_t i = 0; i < kPixels; ++i) {
      if (now[i] == shown_[i]) continue;
      return ::testing::AssertionFailure()
             << "the window is stale at (" << i % kScreenWidth << ", " << i / kScreenWidth << ")";
    }
    return ::testing::AssertionSuccess();
  }
  // What the program does through interrupt 33h.
  void show_pointer() { mouse_call(1); }
  void hide_pointer() { mouse_call(2); }
  void set_shape(const std::vector<uint16_t>& masks, int hot_x, int hot_y) {
    mouse_call(9, static_cast<uint16_t>(hot_x), static_cast<uint16_t>(hot_y), 0, masks.data());
  }
  // The desktop's mouse moving.
  void move_pointer(int x, int y) { m.mouse.host_move(x, y); }
  void draw(const Rect& r, int colour = 4) { m.screen.fill(r, colour); }

  ScriptedHost host;
  Machine m{host};
  Damage damage;
  // Pixels the last frame repainted.
  size_t repainted = 0;

 private:
  void repaint(const Rect& area) {
    const Rect a = intersect(area, screen_rect());
    if (a.empty()) return;
    m.compose(a, shown_.data() + static_cast<size_t>(a.top) * kScreenWidth + a.left, kScreenWidth);
    repainted += static_cast<size_t>(a.width()) * static_cast<size_t>(a.height());
  }

  void mouse_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                  const void* shape = nullptr) {
    m.mouse.call(ax, bx, cx, dx, shape);
  }

  std::vector<uint32_t> shown_;
};

TEST_F(DamageTest, APointerMoveAloneRepaintsItsOldPlaceAndItsNewOneOnly) {
  move_pointer(300, 200);
  frame();
  EXPECT_TRUE(shows_the_picture());
  EXPECT_EQ(repainted, 2 * kArea);
}

// The places the pointer had between two frames were never shown: the one shown last is the one
// to repaint.
TEST_F(DamageTest, APointerMovedSeveralTimesBetweenFramesLeavesNoTrace) {
  for (int x : {104, 300, 500}) {
    move_pointer(x, 100 + x / 10);
    look();
  }
  frame();
  EXPECT_TRUE(shows_the_picture());
  move_pointer(101, 101);
  frame();
  EXPECT_TRUE(shows_the_picture());
}

TEST_F(DamageTest, APointerHiddenOrShownAgainIsRepainted) {
  hide_pointer();
  frame();
  EXPECT_TRUE(shows_the_picture());
  EXPECT_EQ(repainted, kArea);
  show_pointer();
  frame();
  EXPECT_TRUE(shows_the_picture());
}

// The program's way to draw: the pointer hidden, the drawing made where it was, the pointer
// shown again, within a frame or across frames.
TEST_F(DamageTest, DrawingUnderAHiddenPointerIsShownWithThePointerOverIt) {
  hide_pointer();
  draw({90, 90, 130, 130});
  show_pointer();
  frame();
  EXPECT_TRUE(shows_the_picture());

  hide_pointer();
  draw({95, 95, 110, 110}, 2);
  frame();
  EXPECT_TRUE(shows_the_picture());
  move_pointer(200, 150);
  show_pointer();
  frame();
  EXPECT_TRUE(shows_the_picture());
}

TEST_F(DamageTest, DrawingAndAPointerMoveInOneFrameAreBothShown) {
  draw({400, 300, 420, 310});
  move_pointer(50, 400);
  frame();
  EXPECT_TRUE(shows_the_picture());
  EXPECT_EQ(repainted, 2 * kArea + 21 * 11);  // the two places and the drawing
}

TEST_F(DamageTest, AShapeChangeRepaintsThePointerWhereverItsHotSpotPutsIt) {
  std::vector<uint16_t> block(32, 0);
  block[7] = 0xFFFF;  // a white bar in row 7 of the cursor mask
  for (int hot : {0, 8, 15}) {
    SCOPED_TRACE(hot);
    block[16 + hot] = 0x0F0F;
    set_shape(block, hot, hot);
    frame();
    EXPECT_TRUE(shows_the_picture());
  }
}

TEST_F(DamageTest, APointerAtTheScreensEdgeIsRepaintedWhereItShows) {
  for (auto [x, y] : {std::pair{635, 470}, std::pair{639, 479}, std::pair{0, 479}}) {
    SCOPED_TRACE(::testing::Message() << x << ", " << y);
    move_pointer(x, y);
    frame();
    EXPECT_TRUE(shows_the_picture());
  }
}

// Beyond a handful of separate areas they are taken together; still all of them are repainted.
TEST_F(DamageTest, ManySeparateDrawingsAreAllShown) {
  for (int i = 0; i < 20; ++i) {
    draw({i * 31, i * 23, i * 31 + 3, i * 23 + 2}, i % 16);
    look();
  }
  EXPECT_LE(damage.areas().size(), 8u);
  frame();
  EXPECT_TRUE(shows_the_picture());
}

TEST_F(DamageTest, NewColoursOrAWindowToRepaintDamageEverything) {
  const std::function<void()> changes[] = {
      [&] {  // the background's colour register written
        m.colours.write_port(0x3C8, 7);
        for (uint8_t c : {10, 20, 30}) m.colours.write_port(0x3C9, c);
      },
      [&] { damage.everything(); },  // the window exposed or resized
  };
  for (const auto& change : changes) {
    change();
    draw({10, 10, 12, 12});
    look();
    EXPECT_TRUE(damage.is_everything());
    frame();
    EXPECT_TRUE(shows_the_picture());
    EXPECT_EQ(repainted, kPixels);
    // The frame after is a small one again.
    draw({10, 10, 12, 12}, 1);
    frame();
    EXPECT_FALSE(damage.is_everything());
    EXPECT_EQ(repainted, 9u);
    EXPECT_TRUE(shows_the_picture());
  }
}

TEST_F(DamageTest, AFrameWithNothingChangedRepaintsNothing) {
  look();
  EXPECT_TRUE(damage.empty());
  frame();
  EXPECT_EQ(repainted, 0u);
}

}  // namespace
}  // namespace kervo
