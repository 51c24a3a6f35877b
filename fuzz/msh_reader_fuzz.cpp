// The pointer file reader over arbitrary bytes: each input must give a shape or one error at a
// place inside the file, and a shape must read back the same from the editor's layout. The
// reader is a pure function; fuzz/run.sh runs the target that a Clang build makes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/export.h"
#include "editor/msh_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kervo::editor::ReadResult r = kervo::editor::read_msh(bytes);
  if (r.shape) {
    const kervo::editor::ReadResult again = kervo::editor::read_msh(cursortext(*r.shape));
    if (!again.shape || !(*again.shape == *r.shape)) __builtin_trap();
    return 0;
  }
  int lines = 1;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  const auto& e = r.error;
  if (e.message.empty() || e.message.find('\n') != std::string::npos) __builtin_trap();
  if (e.at.line < 1 || e.at.line > lines || e.at.column < 1) __builtin_trap();
  if (static_cast<size_t>(e.at.column) > size + 1) __builtin_trap();
  return 0;
}
