// putimag over an arbitrary file in the place of a save file, on a fresh PC each run, at corners
// where the whole rectangle, a part of it or a single pixel of it lies on the screen, over a
// pattern: nothing may be drawn outside the rectangle the file's own header and first block
// describe. Half the draws have a heap too small for any band, so that the way without heap
// blocks is taken too.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "host/scripted/scripted_host.h"
#include "platform/dos.h"
#include "platform/pc/machine.h"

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

// The rectangle a file may restore at (x, y), read from its bytes as getimag lays them out: band
// 0's block gives the width, and d bands with step k come to at most d * k + d - 1 rows (h / d
// is k), or to k + 1 rows for one band. Inclusive corners; empty when the file allows nothing.
struct Area {
  long left, top, right, bottom;
};
Area allowed(const uint8_t* data, size_t size, int x, int y) {
  auto field = [&](size_t at, long otherwise) {
    return at + 2 <= size ? static_cast<long>(static_cast<int16_t>(data[at] | data[at + 1] << 8))
                          : otherwise;
  };
  const long d = field(0, 1), k = field(2, 0);
  const long width = static_cast<uint16_t>(field(6, 0));
  const long rows = d == 1 ? k + 1 : d >= 2 && k >= 1 ? d * k + d - 1 : 0;
  return {x, y, x + width - 1, y + rows - 1};
}

const std::vector<uint8_t>& pattern() {
  static const std::vector<uint8_t> p = [] {
    std::vector<uint8_t> v(kervo::kScreenWidth * kervo::kScreenHeight);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i ^ (i / 640)) & 15);
    return v;
  }();
  return p;
}
const uint8_t* pattern_row(int r) {
  return &pattern()[static_cast<size_t>(r) * kervo::kScreenWidth];
}

// Draws the file at (x, y) over the pattern and puts the pattern back afterwards.
void draw_at(kervo::Machine& m, const uint8_t* data, size_t size, int16_t x, int16_t y,
             bool small_heap) {
  m.heap.limit = small_heap ? 4 : static_cast<size_t>(-1);
  handle = static_cast<int16_t>(dos_open(file.c_str()));
  check(handle >= 0, "the file cannot be opened");
  putimag(x, y);
  check(dos_close(handle) == 0, "the file cannot be closed");
  check(m.files.open_count() == 0, "a handle is left open");
  check(m.heap.blocks() == 0 && m.heap.in_use() == 0, "a block is left on the heap");

  // Rows are compared whole, or in the two pieces beside the rectangle, for speed; only the
  // rectangle's part of a row can have changed, and only that is put back.
  const Area a = allowed(data, size, x, y);
  for (int r = 0; r < kervo::kScreenHeight; ++r) {
    uint8_t* now = m.screen.mutable_row(r);
    if (r < a.top || r > a.bottom || a.left > a.right) {
      check(std::memcmp(now, pattern_row(r), kervo::kScreenWidth) == 0, "drawn off the rectangle");
      continue;
    }
    const long l = std::clamp(a.left, 0L, 640L), rt = std::clamp(a.right + 1, 0L, 640L);
    check(std::memcmp(now, pattern_row(r), static_cast<size_t>(l)) == 0 &&
              std::memcmp(now + rt, pattern_row(r) + rt, static_cast<size_t>(640 - rt)) == 0,
          "drawn off the rectangle");
    std::memcpy(now + l, pattern_row(r) + l, static_cast<size_t>(rt - l));
  }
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
  for (int r = 0; r < kervo::kScreenHeight; ++r) {
    std::memcpy(m.screen.mutable_row(r), pattern_row(r), kervo::kScreenWidth);
  }
  draw_at(m, data, size, 0, 0, false);
  draw_at(m, data, size, 590, 300, false);
  draw_at(m, data, size, -7, -5, true);
  draw_at(m, data, size, 639, 479, true);
  return 0;
}
