#include "msh/try_screen.h"

#include "gui/gui.h"
#include "input/input.h"
#include "platform/geometry.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace kervo::msh {

namespace {

constexpr int16_t kEsc = 27;

void text_style() {
  smallfont(7, 6, 13, 10);
}

// Whether colour c, as the registers show it now, is dark (below half in luma).
bool dark(int c) {
  const uint32_t rgb = machine().colours.argb(c);
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 299 * r + 587 * g + 114 * b < 128000;
}

void draw_test_screen(const std::string& name) {
  setfillstyle(SOLID_FILL, 14);
  bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  text_style();
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(kBandWidth * c, 0, kBandWidth * c + kBandWidth - 1, kBandsBottom);
    setcolor(dark(c) ? 15 : 0);  // so that the numbers show on the band
    outtextxy(kBandWidth * c + 8, kBandsBottom - 24, std::to_string(c).c_str());
  }
  setcolor(0);
  line(0, kBandsBottom + 1, kScreenWidth - 1, kBandsBottom + 1);  // band 14 meets the ground
  outtextxy(kPanelLeft, kBandsBottom + 16, ("kervo-msh try " + name).c_str());
  win3d(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
  outtextxy(kPanelLeft + 16, kPanelTop + 20, "Move the mouse over the colours, this text and");
  outtextxy(kPanelLeft + 16, kPanelTop + 44, "this panel: the pointer is drawn as the DOS");
  outtextxy(kPanelLeft + 16, kPanelTop + 68, "driver draws it, (screen AND screen mask)");
  outtextxy(kPanelLeft + 16, kPanelTop + 92, "XOR cursor mask.");
  outtextxy(kPanelLeft + 16, kPanelTop + 124, "Esc ends.");
}

}  // namespace

void show_test_screen(const Trial& trial) {
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  load_palette(trial.palette);
  initmouse_soft();
  draw_test_screen(trial.name);
  const auto words = trial.shape.words();
  new_ms_cursor(words.data(), static_cast<int16_t>(trial.hot.x), static_cast<int16_t>(trial.hot.y));
  placemouse(kScreenWidth / 2, kScreenHeight / 2);
  showmouse();
}

int try_pointer(const Trial& trial) {
  show_test_screen(trial);
  // inputk asks the keyboard BIOS, whose every poll lets the host wait for the next event.
  while (inputk() != kEsc) {
  }
  hidemouse();
  closegraph();
  return 0;
}

}  // namespace kervo::msh
