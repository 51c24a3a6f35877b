#pragma once

#include <cstdint>

namespace kervo {

// When, in microseconds from the machine's start, the BIOS tick after `ticks` begins: the
// clock counts whole periods of 65536 / 1193182 s. A host waiting for nothing but the clock
// wakes then.
constexpr uint64_t next_tick_at_us(uint32_t ticks) {
  const uint64_t next = uint64_t{ticks} + 1;
  return (next * 65536 * 1'000'000 + 1193181) / 1193182;
}

}  // namespace kervo
