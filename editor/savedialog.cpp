#include "editor/savedialog.h"

#include <cstring>

#include "editor/export.h"
#include "gui/gui.h"
#include "input/input.h"
#include "platform/graphics.h"

namespace {

bool inside(int16_t l, int16_t t, int16_t r, int16_t b) {
  return l < xmouse && xmouse < r && t < ymouse && ymouse < b;
}

// Tells that the file could not be written, until OK, Enter or Esc.
void cannotwrite(const char* fil) {
  windows winm;
  winm.createwindow(1, "Save File", "tempmsg.$$$", 150, 180, 500, 300, 56, 0, nullptr);
  char text[64] = "Cannot write ";
  std::strncat(text, fil, sizeof text - std::strlen(text) - 1);
  hidemouse();
  smallfont(6, 6, 15, 10);
  setcolor(0);
  outtextxy(170, 220, text);
  showmouse();
  pushbutton psok;
  psok.createbutton("OK", 295, 255, 355, 285);
  for (;;) {
    const int16_t r = input();
    if (r == K_ENTER || r == K_ESC) break;
    if (r == K_LEFT_CLICK && inside(295, 255, 355, 285)) {
      psok.clicked();
      break;
    }
  }
  winm.clswindow();
}

}  // namespace

void save() {
  textbox tname, ttype;
  windows wins;
  wins.createwindow(1, "Save File", "tempsav.$$$", 150, 140, 500, 340, 56, 0, nullptr);
  smallfont(7, 6, 14, 10);
  setcolor(0);
  hidemouse();
  outtextxy(180, 185, "Enter filename:");
  tname.show(275, 185, 32);
  outtextxy(180, 220, "Files of Type  :");
  ttype.show(275, 220, 20);
  showmouse();
  ttype.textval("(.msh) Mouse Files.");
  ttype.lock(1);
  pushbutton psok, pscancel;
  psok.createbutton("Save", 250, 295, 310, 325);
  pscancel.createbutton("Cancel", 340, 295, 400, 325);
  tname.textenter();

  int16_t cha;
  for (;;) {
    const int16_t r = input();
    if (r != K_LEFT_CLICK) continue;
    if (inside(250, 295, 310, 325)) {
      psok.clicked();
      cha = 1;
      break;
    }
    if (inside(340, 295, 400, 325)) {
      pscancel.clicked();
      cha = 0;
      break;
    }
  }
  wins.clswindow();

  if (cha == 1) {
    char fil[50];
    std::strcpy(fil, tname.texti());
    std::strcat(fil, ".msh");
    if (!exportcursor(fil)) cannotwrite(fil);
  }
}
