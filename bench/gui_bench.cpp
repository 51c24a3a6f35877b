#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/export.h"
#include "editor/grid.h"
#include "editor/savedialog.h"
#include "gui/gui.h"
#include "host/scripted/scripted_host.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace {

// A PC with the grid on screen, working in a scratch directory.
struct Pc {
  kervo::ScriptedHost host;
  kervo::Machine m{host};
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kervo-bench-" + std::to_string(::getpid()));
  Pc() {
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    int d = VGA, g = VGAHI;
    initgraph(&d, &g, "");
    colors();
    initmouse_soft();
    drawgrid();
  }
  ~Pc() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

void BM_WholeScreenThroughASaveFile(benchmark::State& state) {
  Pc pc;
  hidemouse();
  for (auto _ : state) {
    handle = dos_create("whole.$$$");
    getimag(0, 0, 639, 479);
    dos_close(handle);
    handle = dos_open("whole.$$$");
    putimag(0, 0);
    dos_close(handle);
    dos_delete("whole.$$$");
  }
}
BENCHMARK(BM_WholeScreenThroughASaveFile)->Unit(benchmark::kMicrosecond);

void BM_ExportTheGrid(benchmark::State& state) {
  Pc pc;
  for (auto _ : state) exportcursor("bench.msh");
}
BENCHMARK(BM_ExportTheGrid)->Unit(benchmark::kMicrosecond);

void BM_FileMenuOpenAndClose(benchmark::State& state) {
  Pc pc;
  menu file;
  file.item("New          F1");
  file.item("Save         F2");
  file.item("-");
  file.item("Exit       Alt+X");
  for (auto _ : state) {
    pc.host.key(27, 0x01);
    kervo::run_scripted([&] { return file.show(8, 39, "mfile.$$$"); });
  }
}
BENCHMARK(BM_FileMenuOpenAndClose)->Unit(benchmark::kMicrosecond);

void BM_SaveDialogOpenAndCancel(benchmark::State& state) {
  Pc pc;
  for (auto _ : state) {
    pc.host.key(13, 0x1C).click(370, 310);
    kervo::run_scripted([] {
      save();
      return 0;
    });
  }
}
BENCHMARK(BM_SaveDialogOpenAndCancel)->Unit(benchmark::kMicrosecond);

}  // namespace
