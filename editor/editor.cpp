#include "editor/editor.h"

#include "editor/grid.h"
#include "editor/menubar.h"
#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// Every way out: the main window's save file goes, the screen goes back to text mode.
void shutdown() {
  dos_delete("temp1.$$$");
  closegraph();
}

}  // namespace

[[noreturn]] void quit(int status) {
  shutdown();
  dos_exit(status);
}

namespace {

int run(const kervo::Shape* opened) {
  color = 0;
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  menubar mb;
  colors();
  initmouse_soft();
  mb.open();
  drawgrid();
  if (opened != nullptr) paintshape(*opened);

  for (;;) {
    int16_t r = input();
    if (r == K_RIGHT_CLICK) break;
    if (r == K_LEFT_CLICK) r = msmenulft();
    smallfont(7, 6, 13, 10);
    setfillstyle(SOLID_FILL, 1);
    setcolor(63);
    switch (r) {
      case K_LEFT_CLICK:
        paintcell();
        break;
      case K_ALT_E:
        mb.effects();
        break;
      case K_ALT_F:
        mb.file();
        break;
      case K_ALT_X:
        quit(1);
      default:
        break;
    }
  }
  shutdown();
  return 0;
}

}  // namespace

int kervo_main() {
  return run(nullptr);
}

int kervo_open(const kervo::Shape& opened) {
  return run(&opened);
}
