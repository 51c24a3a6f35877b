#include "host/host_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "host/clock_ticks.h"
#include "host/host_mouse.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/pc/machine.h"

namespace kervo {
namespace {

constexpr uint64_t ms(uint64_t n) {
  return n * 1000;
}

// A host on a clock of its own: events come at the times set, a wait moves the clock to the
// next event or to its end, and the host notes when it showed frames and how long it waited. A
// frame interval paces it as the window is paced; without one it is paced as the page is.
class FakeHost : public Host, public LoopHost {
 public:
  // Thrown out of the program when it would wait past kRunEnd, so that a loop that never
  // returns fails rather than hangs.
  struct RunEnd {};
  static constexpr uint64_t kRunEnd = ms(10'000);
  struct Wait {
    uint64_t from, to;
  };
  struct Frame {
    uint64_t at;
    int pointer_x;
  };

  explicit FakeHost(uint64_t frame_interval_us) { loop_.set_frame_interval(frame_interval_us); }

  void key(uint64_t at, char ch) {
    event(at, false, [ch](Machine& m, HostMouse&) {
      m.keyboard.host_type({static_cast<uint8_t>(ch), 0});
    });
  }
  void move(uint64_t at, int x, int y) {
    event(at, true, [x, y](Machine& m, HostMouse& mouse) { mouse.moved(m, x, y); });
  }
  void buttons(uint64_t at, int held, int x, int y) {
    event(at, false, [=](Machine& m, HostMouse& mouse) {
      mouse.moved(m, x, y);
      mouse.buttons(m, held, x, y);
    });
  }

  // Host
  void poll(Machine& m, PollKind kind) override {
    now_ += busy_us;
    loop_.poll(m, kind);
  }
  uint64_t microseconds() override { return now_; }
  void sleep(Machine& m, unsigned ms) override { loop_.delay(m, ms); }
  [[noreturn]] void end_process(Machine&, int) override { throw RunEnd{}; }

  // LoopHost
  bool take_events(Machine& m) override {
    bool any = false;
    while (!events_.empty() && events_.front().at <= now_) {
      const Event e = events_.front();
      events_.pop_front();
      e.apply(m, mouse_);
      if (!e.motion) {
        unshown_ = Unshown::Input;
      } else if (unshown_ == Unshown::Nothing) {
        unshown_ = Unshown::Motion;
      }
      any = true;
    }
    return any;
  }
  bool wait_for(Machine&, uint64_t us) override {
    const uint64_t until = now_ + us;
    const bool comes = !events_.empty() && events_.front().at <= until;
    const uint64_t woke = comes ? std::max(now_, events_.front().at) : until;
    if (woke > kRunEnd) throw RunEnd{};
    waits.push_back({now_, woke});
    now_ = woke;
    return comes;
  }
  void show(Machine& m, const Damage&) override {
    frames.push_back({now_, m.mouse.x()});
    unshown_ = Unshown::Nothing;
  }
  HostMouse& mouse() override { return mouse_; }
  void settled() override { ++settled_count; }
  bool motion_alone() override { return unshown_ == Unshown::Motion; }

  // The program's own time between two polls.
  uint64_t busy_us = 0;
  std::vector<Frame> frames;
  std::vector<Wait> waits;
  int settled_count = 0;

  std::vector<uint64_t> frame_times() const {
    std::vector<uint64_t> times;
    for (const Frame& f : frames) times.push_back(f.at);
    return times;
  }

 private:
  struct Event {
    uint64_t at;
    bool motion;
    std::function<void(Machine&, HostMouse&)> apply;
  };
  void event(uint64_t at, bool motion, std::function<void(Machine&, HostMouse&)> apply) {
    auto later = std::upper_bound(events_.begin(), events_.end(), at,
                                  [](uint64_t t, const Event& e) { return t < e.at; });
    events_.insert(later, {at, motion, std::move(apply)});
  }

  HostLoop loop_{*this};
  HostMouse mouse_;
  std::deque<Event> events_;
  uint64_t now_ = 0;
  enum class Unshown { Nothing, Motion, Input } unshown_ = Unshown::Nothing;
};

enum class Paced { LikeTheWindow, LikeThePage };
constexpr uint64_t kInterval = ms(20);

// The program's own loops (input/, gui/) on the fake host, paced either way.
class HostLoopTest : public ::testing::TestWithParam<Paced> {
 protected:
  bool paced() const { return GetParam() == Paced::LikeTheWindow; }
  uint64_t now() { return host.microseconds(); }
  void draw() { m.screen.fill({200, 200, 210, 210}, 4); }

  FakeHost host{paced() ? kInterval : 0};
  Machine m{host};
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostLoopTest,
                         ::testing::Values(Paced::LikeTheWindow, Paced::LikeThePage),
                         [](const auto& info) {
                           return info.param == Paced::LikeTheWindow ? "Window" : "Page";
                         });

std::vector<std::pair<uint64_t, uint64_t>> spans(const std::vector<FakeHost::Wait>& waits) {
  std::vector<std::pair<uint64_t, uint64_t>> out;
  for (const auto& w : waits) out.emplace_back(w.from, w.to);
  return out;
}

// The main loop reads no clock: after the first frame the host waits for events alone, a second
// at a time, and the wait ends when the key comes. The key waiting, the program is busy: it
// reads the key with no wait, and a poll on the way to drawing is none either.
TEST_P(HostLoopTest, TheMainLoopWaitsForEventsAlone) {
  host.key(ms(2500), 'a');
  EXPECT_EQ(input(), 'a');
  EXPECT_EQ(host.frame_times(), std::vector<uint64_t>{0});
  const std::vector<std::pair<uint64_t, uint64_t>> waited = {
      {0, ms(1000)}, {ms(1000), ms(2000)}, {ms(2000), ms(2500)}};
  EXPECT_EQ(spans(host.waits), waited);
  EXPECT_EQ(host.settled_count, 3);
  keypress();
  draw();
  keypress();
  EXPECT_EQ(host.frame_times(), (std::vector<uint64_t>{0, ms(2500)}));
  EXPECT_EQ(host.waits.size(), 3u);
}

// The text box's caret loop reads the clock after each key poll: every wait lasts to the next
// tick, or to the key.
TEST_P(HostLoopTest, TheCaretsLoopWakesAtEveryClockTick) {
  host.key(ms(300), 'a');
  while (inputk() == 0) biostime(0, 0);
  ASSERT_GE(host.waits.size(), 5u);
  for (const auto& w : host.waits) {
    SCOPED_TRACE(w.from);
    // The BIOS clock as the wait began.
    const uint32_t ticks = static_cast<uint32_t>(w.from * 1193182 / (65536 * 1'000'000ull));
    EXPECT_EQ(w.to, std::min(next_tick_at_us(ticks), ms(300)));
  }
  EXPECT_EQ(host.waits.back().to, ms(300));
}

// Drawing between polls is no wait: each poll shows what was drawn before it. The second poll in
// a row with nothing drawn waits.
TEST_P(HostLoopTest, AProgramThatDrawsBetweenPollsIsShownEachDrawingAndNeverWaits) {
  host.busy_us = ms(1);
  for (int i = 0; i < 5; ++i) {
    keypress();
    draw();
  }
  keypress();
  EXPECT_EQ(host.frame_times(), (std::vector<uint64_t>{ms(1), ms(2), ms(3), ms(4), ms(5), ms(6)}));
  EXPECT_TRUE(host.waits.empty());
  host.key(ms(500), 'a');
  EXPECT_EQ(keypress(), 'a');
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_EQ(host.waits[0].to, ms(500));
}

// A press and its release a moment later, both while the host waits: the host's wait for a
// second button ends at the release, and the program sees the click where it was pressed and
// where it was released.
TEST_P(HostLoopTest, AQuickTapIsSeenPressedAndReleasedWhereItHappened) {
  host.buttons(ms(100), 1, 10, 20);
  host.buttons(ms(105), 0, 12, 22);
  EXPECT_EQ(input(), 1);
  using Point = std::pair<int, int>;
  EXPECT_EQ(Point(xmouse1, ymouse1), Point(10, 20));
  EXPECT_EQ(Point(xmouse, ymouse), Point(12, 22));
  EXPECT_EQ(now(), ms(105));
}

// Buttons pressed within kPressedTogetherUs of each other are one press of both; a second press
// later is a change the program sees after the first.
TEST_P(HostLoopTest, ButtonsPressedWithinAMomentArePressedTogether) {
  struct Case {
    uint64_t right_after;
    int clicked;
  };
  for (const Case& c : {Case{ms(30), 3}, Case{ms(70), 1}}) {
    SCOPED_TRACE(c.right_after);
    const uint64_t t = now() + ms(100);
    host.buttons(t, 1, 50, 60);
    host.buttons(t + c.right_after, 3, 50, 60);
    host.buttons(t + ms(200), 0, 50, 60);
    EXPECT_EQ(input(), c.clicked);
    EXPECT_EQ(now(), t + ms(200));
  }
}

// What was drawn before a delay is shown as it begins; the pointer moving during it is shown as
// it moves: once an interval where frames are paced, at every move where they are not. The delay
// lasts as long as asked.
TEST_P(HostLoopTest, ADelayShowsWhatWasDrawnAndThePointerMovingMeanwhile) {
  showmouse();
  for (int i = 1; i <= 5; ++i) host.move(ms(10) * static_cast<uint64_t>(i), 10 * i, 10);
  draw();
  delay(100);
  EXPECT_EQ(now(), ms(100));
  const std::vector<uint64_t> window = {0, ms(20), ms(40), ms(60)};
  const std::vector<uint64_t> page = {0, ms(10), ms(20), ms(30), ms(40), ms(50)};
  EXPECT_EQ(host.frame_times(), paced() ? window : page);
  EXPECT_EQ(host.frames.back().pointer_x, 50);
}

// A drag: the program polls the buttons flat out, a millisecond apart, while the pointer moves
// from x 0 at 10 ms to x 100 at 110 ms, one pixel a millisecond, every step_ms. The first 50 ms
// after the press the host waits for a second button. The frames shown from then until the
// release.
std::vector<FakeHost::Frame> drag(FakeHost& host, uint64_t step_ms) {
  host.busy_us = ms(1);
  showmouse();
  host.buttons(ms(5), 1, 0, 10);
  for (uint64_t t = ms(10) + ms(step_ms); t <= ms(110); t += ms(step_ms)) {
    host.move(t, static_cast<int>((t - ms(10)) / 1000), 10);
  }
  host.buttons(ms(200), 0, 100, 10);
  EXPECT_EQ(input(), 1);
  std::vector<FakeHost::Frame> moving;
  for (const FakeHost::Frame& f : host.frames) {
    if (f.at > ms(10) && f.at < ms(200)) moving.push_back(f);
  }
  return moving;
}

// Paced, the host shows the pointer once an interval and no more often, whether the program is
// busy with a move at every poll or finds nothing new at every other; the last place waits for
// one more interval at most.
TEST(HostLoopPaced, PointerMotionWhileTheProgramPollsIsShownOnceAnInterval) {
  for (uint64_t step : {1, 2}) {
    SCOPED_TRACE(step);
    FakeHost host{kInterval};
    Machine m{host};
    const std::vector<FakeHost::Frame> moving = drag(host, step);
    ASSERT_GE(moving.size(), 4u);
    for (size_t i = 1; i < moving.size(); ++i) {
      EXPECT_GE(moving[i].at - moving[i - 1].at, kInterval);
      EXPECT_LE(moving[i].at - moving[i - 1].at, 2 * kInterval + ms(1));
    }
    EXPECT_EQ(moving.back().pointer_x, 100);
    EXPECT_LE(moving.back().at, ms(110) + 2 * kInterval);
  }
}

// The page shows a frame where the program finds nothing new, its only time to yield: with a
// move at every other poll, each move at the poll after it; with one at every poll, none until
// the moves stop.
TEST(HostLoopUnpaced, PointerMotionWhileTheProgramPollsIsShownWhereThePageYields) {
  {
    FakeHost host{0};
    Machine m{host};
    const std::vector<FakeHost::Frame> moving = drag(host, 2);
    for (uint64_t t = ms(58); t <= ms(110); t += ms(2)) {
      SCOPED_TRACE(t);
      const int x = static_cast<int>((t - ms(10)) / 1000);
      EXPECT_TRUE(std::any_of(moving.begin(), moving.end(), [&](const FakeHost::Frame& f) {
        return f.at == t + ms(1) && f.pointer_x == x;
      }));
    }
  }
  FakeHost host{0};
  Machine m{host};
  const std::vector<FakeHost::Frame> moving = drag(host, 1);
  ASSERT_FALSE(moving.empty());
  EXPECT_EQ(moving.front().at, ms(111));
  EXPECT_EQ(moving.front().pointer_x, 100);
}

}  // namespace
}  // namespace kervo
