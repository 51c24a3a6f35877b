// Checks a picture of SHOW.COM's screen against the mouse driver's rule: 16 bars of 40 pixels in
// the default colours, and over them the pointer, each of its pixels (screen AND screen mask)
// XOR cursor mask, its hot spot in the middle of the screen where the driver's reset puts it.
// With GROUND, the screen under the pointer is all that colour instead of the bars.
// Usage: kervo_dos_check SCREEN.png FILE.msh X,Y [GROUND]
// Exit status 0 when every pixel is right; otherwise 1, with the first wrong pixel and the count.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "msh/args.h"
#include "msh/console.h"
#include "msh/load.h"
#include "platform/desktop/png.h"

namespace {

// The 16 colours of the default palette, as the standard VGA registers show them.
constexpr uint32_t kDefault[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

int main(int argc, char** argv) {
  using namespace kervo;
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: kervo_dos_check SCREEN.png FILE.msh X,Y [GROUND]\n";
    return 2;
  }
  msh::Console io{std::cout, std::cerr};
  const auto shape = msh::load_shape(argv[2], io);
  const auto hot = msh::parse_hotspot(argv[3]);
  const int ground = argc == 5 ? std::atoi(argv[4]) : -1;
  Image shot;
  std::string error;
  if (!shape || !hot || ground > 15 || !read_png(argv[1], &shot, &error)) {
    std::cerr << "kervo_dos_check: cannot read the arguments " << error << "\n";
    return 2;
  }
  if (shot.width != 640 || shot.height != 480) {
    std::cout << "the screen is " << shot.width << " x " << shot.height << ", not 640 x 480\n";
    return 1;
  }
  const int left = 320 - hot->x, top = 240 - hot->y;
  long wrong = 0;
  std::string first;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      int value = ground >= 0 ? ground : x / 40;
      const int c = x - left, r = y - top;
      if (c >= 0 && c < 16 && r >= 0 && r < 16) {
        const int bit = 15 - c;
        const int screen = (shape->screen_mask[static_cast<size_t>(r)] >> bit) & 1 ? 15 : 0;
        const int cursor = (shape->cursor_mask[static_cast<size_t>(r)] >> bit) & 1 ? 15 : 0;
        value = (value & screen) ^ cursor;
      }
      const uint32_t got = shot.argb[static_cast<size_t>(y * 640 + x)] & 0xFFFFFF;
      if (got == kDefault[value]) continue;
      if (wrong++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d) is %06X, not colour %d (%06X)", x, y, got, value,
                      kDefault[value]);
        first = text;
      }
    }
  }
  if (wrong == 0) return 0;
  std::cout << first << "; " << wrong << " pixels wrong\n";
  return 1;
}
