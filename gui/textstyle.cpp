#include "gui/gui.h"
#include "platform/graphics.h"

void smallfont(int16_t multx, int16_t divx, int16_t multy, int16_t divy) {
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(multx, divx, multy, divy);
}
