#include "editor/menubar.h"

#include "input/input.h"

void menubar::open() {}
void menubar::file() {}
void menubar::effects() {}

int16_t msmenulft() {
  int16_t r = K_LEFT_CLICK;
  if (ymouse > 25 && ymouse < 41) {
    if (xmouse > 6 && xmouse < 35) r = K_ALT_F;
    if (xmouse > 37 && xmouse < 96) r = K_ALT_E;
  }
  return r;
}
