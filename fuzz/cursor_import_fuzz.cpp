// The readers of other programs' pointers over arbitrary bytes: X bitmaps, Xcursor files (as
// they are and reduced, at several cuts) and Windows cursors. Each input gives a shape or one
// line that says what is wrong, never both, without reading outside the bytes; fuzz/run.sh runs
// the target that a Clang build makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "msh/cur_reader.h"
#include "msh/xbm_reader.h"
#include "msh/xcursor_reader.h"

namespace {

void check(const kervo::msh::Imported& got) {
  if (got.shape.has_value() == !got.error.empty()) __builtin_trap();
  if (got.error.find('\n') != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto bitmap = kervo::msh::read_xbm(bytes, &error);
  if (bitmap.has_value() == !error.empty()) __builtin_trap();
  if (bitmap) {
    if (bitmap->bits.size() != 256) __builtin_trap();
    check(kervo::msh::xbm_pointer(*bitmap, &*bitmap));
  }
  for (const bool resize : {false, true}) {
    for (const int threshold : {1, 50, 100}) {
      check(kervo::msh::read_xcursor(bytes, {resize, threshold}));
    }
  }
  check(kervo::msh::read_cur(bytes));
  return 0;
}
