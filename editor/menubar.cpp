#include "editor/menubar.h"

#include "editor/editor.h"
#include "editor/grid.h"
#include "editor/savedialog.h"
#include "input/input.h"
#include "platform/graphics.h"

namespace {

struct title {
  const char* text;
  int16_t textx;
  int16_t barl, barr;  // the highlight bar, rows 26 to 40
  int16_t menux;       // the menu pops up at (menux, 39)
  const char* fil;
};
constexpr title filetitle{"File", 8, 6, 34, 8, "mfile.$$$"};
constexpr title effectstitle{"Effects", 47, 38, 95, 48, "meffects.$$$"};

// Highlights the title, runs its menu, and puts the title back to its normal look; returns
// with the pointer hidden and the menu's choice. The main loop has set the highlight's text
// and fill state.
int16_t pulldown(const title& t, menu& m) {
  hidemouse();
  bar(t.barl, 26, t.barr, 40);
  outtextxy(t.textx, 27, t.text);
  showmouse();
  const int16_t r = m.show(t.menux, 39, t.fil);
  hidemouse();
  smallfont(7, 6, 13, 10);
  setfillstyle(SOLID_FILL, 56);
  setcolor(0);
  bar(t.barl, 26, t.barr, 40);
  outtextxy(t.textx, 27, t.text);
  return r;
}

}  // namespace

void menubar::open() {
  win1.createwindow(1, "KERVO - Mouse pointer for 16 color VGA", "temp1.$$$", 0, 0, 639, 479, 62, 1,
                    "File  Effects");
  mfile.item("New          F1");
  mfile.item("Save         F2");
  mfile.item("-");
  mfile.item("Exit       Alt+X");
  meffects.item("Blacken      ");
  meffects.item("Whiten       ");
  meffects.item("Transparency ");
  meffects.item("Reversal     ");
}

void menubar::file() {
  const int16_t r = pulldown(filetitle, mfile);
  showmouse();
  switch (r) {
    case 0:
      hidemouse();
      drawgrid();
      break;
    case 1:
      save();
      break;
    case 3:
      quit(-1);
    default:
      break;
  }
}

void menubar::effects() {
  static constexpr int8_t paint[] = {0, 63, 62, 5};
  const int16_t r = pulldown(effectstitle, meffects);
  if (r >= 0 && r <= 3) color = paint[r];
  showmouse();
}

int16_t msmenulft() {
  int16_t r = K_LEFT_CLICK;
  if (ymouse > 25 && ymouse < 41) {
    if (xmouse > 6 && xmouse < 35) r = K_ALT_F;
    if (xmouse > 37 && xmouse < 96) r = K_ALT_E;
  }
  return r;
}
