// Writes the fuzz targets' seed corpus: real save files written by getimag, and real image
// blocks written by getimage with the coordinates putimage_fuzz reads before them.
//   make_corpus DIR   fills DIR/putimag and DIR/putimage

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "host/scripted/scripted_host.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace {

namespace fs = std::filesystem;

std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus DIR\n");
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out / "putimag");
  fs::create_directories(out / "putimage");
  const fs::path scratch = fs::temp_directory_path() / "kervo-make-corpus";
  fs::create_directories(scratch);
  fs::current_path(scratch);

  kervo::ScriptedHost host;
  kervo::Machine m(host);
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  colors();
  for (int y = 0; y < kervo::kScreenHeight; ++y) {
    for (int x = 0; x < kervo::kScreenWidth; ++x) m.screen.set(x, y, (x * 5 + y * 3 + x / 7) & 15);
  }

  struct Area {
    const char* name;
    int16_t x1, y1, x2, y2;
    unsigned heap_rows;  // the heap holds a block of this many rows at most; 0 for no limit
  };
  const Area areas[] = {
      {"pixel-1x1", 5, 5, 5, 5, 0},       {"cell-14x14", 201, 151, 214, 164, 0},
      {"row-640x1", 0, 479, 639, 479, 0}, {"file-menu-102x69", 8, 39, 109, 107, 0},
      {"bands-13x23", 3, 5, 15, 27, 5},   {"bands-640x40", 0, 0, 639, 39, 10},
  };
  for (const Area& a : areas) {
    m.heap.limit = a.heap_rows == 0 ? static_cast<size_t>(-1)
                                    : imagesize(a.x1, a.y1, a.x2, a.y1 + a.heap_rows - 1);
    dos_delete("area.$$$");
    handle = static_cast<int16_t>(dos_create("area.$$$"));
    if (!getimag(a.x1, a.y1, a.x2, a.y2)) return 1;
    dos_close(handle);
    write(out / "putimag" / (std::string(a.name) + ".sav"), slurp("area.$$$"));
  }
  dos_delete("area.$$$");
  m.heap.limit = static_cast<size_t>(-1);

  struct Block {
    const char* name;
    int left, top, right, bottom;  // taken from here
    int x, y;                      // drawn there
  };
  const Block blocks[] = {
      {"pixel-at-bottom-right", 10, 10, 10, 10, 639, 479},
      {"cell-in-place", 201, 151, 214, 164, 201, 151},
      {"row-at-top", 0, 479, 639, 479, 0, 0},
      {"menu-area-in-place", 8, 39, 109, 107, 8, 39},
      {"odd-width-past-the-left", 20, 20, 32, 30, -3, 10},
      {"past-the-bottom-right", 0, 0, 99, 49, 600, 470},
  };
  for (const Block& b : blocks) {
    const unsigned n = imagesize(b.left, b.top, b.right, b.bottom);
    std::vector<char> block(n);
    getimage(b.left, b.top, b.right, b.bottom, block.data());
    write(out / "putimage" / (std::string(b.name) + ".blk"),
          le32(b.x) + le32(b.y) + le32(static_cast<int32_t>(n)) + std::string(block.data(), n));
  }
  closegraph();
  fs::current_path(out);
  fs::remove_all(scratch);
  return 0;
}
