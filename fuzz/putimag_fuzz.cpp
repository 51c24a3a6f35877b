// putimag over an arbitrary file in the place of a save file, on a fresh PC each run: at the
// top-left corner, where a sound file may draw anything, and at the bottom-right one, where only
// a block of one pixel lies on the screen, so any other drawing there is a fault. The second
// draw has a heap too small for any band, so that the way without heap blocks is taken too.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "platform/dos.h"
#include "platform/host/scripted_host.h"
#include "platform/machine.h"

namespace {

std::string workdir, file;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "putimag_fuzz: %s\n", what);
  std::abort();
}

void remove_workdir() {
  std::error_code ec;
  std::filesystem::remove_all(workdir, ec);
}

void draw_at(kervo::Machine& m, int16_t x, int16_t y) {
  handle = static_cast<int16_t>(dos_open(file.c_str()));
  check(handle >= 0, "the file cannot be opened");
  putimag(x, y);
  check(dos_close(handle) == 0, "the file cannot be closed");
  check(m.files.open_count() == 0, "a handle is left open");
  check(m.heap.blocks() == 0 && m.heap.in_use() == 0, "a block is left on the heap");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/kervo-putimag-fuzz-XXXXXX";
  check(::mkdtemp(dir) != nullptr, "no working directory");
  workdir = dir;
  file = workdir + "/area.$$$";
  std::atexit(remove_workdir);
  // The PC rings its bell on standard output at every band the heap cannot give; libFuzzer
  // reports on standard error.
  check(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence the bell");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(file.c_str(), "wb");
  check(f != nullptr, "cannot write the file");
  check(std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write the file");

  kervo::ScriptedHost host;
  kervo::Machine m(host);
  draw_at(m, 0, 0);

  // A pattern under the second corner; rows are copied and compared whole, for speed.
  static const std::vector<uint8_t> pattern = [] {
    std::vector<uint8_t> p(kervo::kScreenWidth * kervo::kScreenHeight);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i ^ (i / 640)) & 15);
    return p;
  }();
  const auto row = [](int y) { return &pattern[static_cast<size_t>(y) * kervo::kScreenWidth]; };
  for (int y = 0; y < kervo::kScreenHeight; ++y) {
    std::memcpy(m.screen.mutable_row(y), row(y), kervo::kScreenWidth);
  }
  m.heap.limit = 4;
  draw_at(m, 639, 479);
  for (int y = 0; y < kervo::kScreenHeight; ++y) {
    const size_t n = y == kervo::kScreenHeight - 1 ? kervo::kScreenWidth - 1 : kervo::kScreenWidth;
    check(std::memcmp(m.screen.row(y), row(y), n) == 0, "drawn off the block's place");
  }
  return 0;
}
