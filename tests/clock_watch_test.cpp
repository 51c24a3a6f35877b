#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/clock_ticks.h"

namespace kervo {
namespace {

// A host's waits over a run of polls: each poll is a letter (k keyboard, b buttons, c clock), a
// capital where the poll waits. The answer has a letter a wait: t when it lasts to the next
// tick, s when it lasts a second.
std::string waits(const std::string& polls) {
  ClockWatch clock;
  std::string woke;
  for (char p : polls) {
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(p)));
    clock.polled(kind == 'c'   ? PollKind::Clock
                 : kind == 'b' ? PollKind::Buttons
                               : PollKind::Keyboard);
    if (p == kind) continue;
    const uint64_t now = 5'000'000;
    woke += clock.wake_at_us(91, now) == next_tick_at_us(91) ? 't' : 's';
  }
  return woke;
}

TEST(ClockWatch, WakesAtTicksOnlyWhileTheProgramReadsTheClock) {
  struct Case {
    const char* polls;
    const char* woke;
  };
  const Case cases[] = {
      {"KBKB", "ssss"},      // the main loop: nothing reads the clock
      {"cKcKcK", "ttt"},     // a blinking caret that waits in its key poll
      {"KCKCKC", "sttttt"},  // ... or in its clock poll too, then the key poll
      {"kCKkCK", "tttt"},    // the key poll finds nothing once, then waits
      {"cKKK", "tss"},       // the clock read once: the next wait alone sees a tick
      {"CKbKB", "ttss"},     // the read in a clock poll's own wait counts once more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polls);
    EXPECT_EQ(waits(c.polls), c.woke);
  }
}

}  // namespace
}  // namespace kervo
