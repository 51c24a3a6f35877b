#pragma once

#include <cstdint>

// The toolkit: palette and bevel primitives, screen-area save files, windows, drop-down menus,
// push buttons and text boxes.

// Palette and panels. None of these hides the pointer: their callers do.
void setrgb(int16_t col, int16_t r, int16_t g, int16_t b);
void colors();
void win3d(int16_t xt, int16_t yt, int16_t xb, int16_t yb);
void createframe(const char* capt, int16_t xt, int16_t yt, int16_t xb, int16_t yb, int8_t fc);
