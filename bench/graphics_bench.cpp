#include <benchmark/benchmark.h>

#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace {

struct Pc {
  kervo::ScriptedHost host;
  kervo::Machine m{host};
  Pc() {
    int d = VGA, g = VGAHI;
    initgraph(&d, &g, "");
  }
};

void BM_FloodFillCell(benchmark::State& state) {
  Pc pc;
  setcolor(13);
  rectangle(200, 150, 215, 165);
  int colour = 0;
  for (auto _ : state) {
    setfillstyle(SOLID_FILL, colour++ & 15 ? 5 : 0);
    floodfill(207, 157, 13);
  }
}
BENCHMARK(BM_FloodFillCell);

void BM_OutTextXY40(benchmark::State& state) {
  Pc pc;
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(6, 6, 15, 10);
  setcolor(0);
  for (auto _ : state) outtextxy(10, 10, "The quick brown fox jumps over the lazy d");
}
BENCHMARK(BM_OutTextXY40);

void BM_WholeScreenInBands(benchmark::State& state) {
  Pc pc;
  const int band = 100;
  std::vector<unsigned char> block(imagesize(0, 0, 639, band - 1));
  for (auto _ : state) {
    for (int y = 0; y < 480; y += band) {
      getimage(0, y, 639, y + band - 1, block.data());
      putimage(0, y, block.data(), COPY_PUT, block.size());
    }
  }
}
BENCHMARK(BM_WholeScreenInBands);

void BM_FrameTo32Bit(benchmark::State& state) {
  Pc pc;
  std::vector<uint32_t> frame(640 * 480);
  for (auto _ : state) {
    pc.m.compose(kervo::screen_rect(), frame.data(), 640);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_FrameTo32Bit);

}  // namespace
