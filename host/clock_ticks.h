#pragma once

#include <cstdint>

#include "platform/pc/host.h"

namespace kervo {

// When, in microseconds from the machine's start, the BIOS tick after `ticks` begins: the
// clock counts whole periods of 65536 / 1193182 s. A host waiting for nothing but the clock
// wakes then.
constexpr uint64_t next_tick_at_us(uint32_t ticks) {
  const uint64_t next = uint64_t{ticks} + 1;
  return (next * 65536 * 1'000'000 + 1193181) / 1193182;
}

// Whether the program looks at the clock. One that has not read it since the host last waited
// sees nothing of its ticks: the host then waits for events alone, looking again each second. A
// clock poll is the program reading the clock once the poll returns, so a wait within it still
// leaves the clock read for the next wait.
class ClockWatch {
 public:
  void polled(PollKind kind) {
    clock_poll_ = kind == PollKind::Clock;
    if (clock_poll_) read_ = true;
  }
  // When a host waiting for the program in the poll just made wakes, in microseconds from the
  // machine's start.
  uint64_t wake_at_us(uint32_t ticks, uint64_t now_us) {
    const uint64_t at = read_ ? next_tick_at_us(ticks) : now_us + 1'000'000;
    read_ = clock_poll_;
    return at;
  }

 private:
  bool read_ = false;
  bool clock_poll_ = false;
};

}  // namespace kervo
