#pragma once

#include <cstdint>
#include <cstdio>

namespace kervo {

// When KERVO_TRACE_FRAMES names a file, one line is appended to it per frame presented:
//   <arrival of the oldest input event in the frame> <present finished> <that event's kind>
// in microseconds of the system clock, so that scripts can set them against `date +%s%N`;
// "-" for the event and its kind when the frame shows no input. Input that had nothing to show
// (a button press before its release, say) counts towards no frame.
class FrameTrace {
 public:
  FrameTrace();
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  bool on() const { return file_ != nullptr; }
  void input(const char* kind);
  void presented();
  // The program waits with nothing left to show: what input there was is on screen.
  void caught_up() { oldest_kind_ = nullptr; }

 private:
  uint64_t now_us() const;

  std::FILE* file_ = nullptr;
  int64_t clock_offset_us_ = 0;
  uint64_t oldest_us_ = 0;
  const char* oldest_kind_ = nullptr;
};

}  // namespace kervo
