#include "host/sdl/trace.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

namespace kervo {

FrameTrace::FrameTrace() {
  const char* path = std::getenv("KERVO_TRACE_FRAMES");
  if (path == nullptr || *path == '\0') return;
  file_ = std::fopen(path, "a");
  if (file_ == nullptr) return;
  // SDL's counter is the fine clock; the offset puts its readings on the system clock.
  const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  clock_offset_us_ = static_cast<int64_t>(wall.count()) - static_cast<int64_t>(now_us());
}

FrameTrace::~FrameTrace() {
  if (file_ != nullptr) std::fclose(file_);
}

uint64_t FrameTrace::now_us() const {
  const uint64_t count = SDL_GetPerformanceCounter();
  const uint64_t hz = SDL_GetPerformanceFrequency();
  return count / hz * 1'000'000 + count % hz * 1'000'000 / hz +
         static_cast<uint64_t>(clock_offset_us_);
}

void FrameTrace::input(const char* kind) {
  if (file_ == nullptr || oldest_kind_ != nullptr) return;
  oldest_us_ = now_us();
  oldest_kind_ = kind;
}

void FrameTrace::presented() {
  if (file_ == nullptr) return;
  const uint64_t done = now_us();
  if (oldest_kind_ != nullptr) {
    std::fprintf(file_, "%llu %llu %s\n", static_cast<unsigned long long>(oldest_us_),
                 static_cast<unsigned long long>(done), oldest_kind_);
  } else {
    std::fprintf(file_, "- %llu -\n", static_cast<unsigned long long>(done));
  }
  // Line by line, so that a script reading along sees each frame as it happens.
  std::fflush(file_);
  oldest_kind_ = nullptr;
}

}  // namespace kervo
