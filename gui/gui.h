#pragma once

#include <cstdint>

// The toolkit: palette and bevel primitives, screen-area save files, windows, drop-down menus,
// push buttons and text boxes.

// Text in the small stroked font, horizontal, multx/divx as wide and multy/divy as high.
void smallfont(int16_t multx, int16_t divx, int16_t multy, int16_t divy);

// Palette and panels. None of these hides the pointer: their callers do.
void setrgb(int16_t col, int16_t r, int16_t g, int16_t b);
void colors();
void win3d(int16_t xt, int16_t yt, int16_t xb, int16_t yb);
void createframe(const char* capt, int16_t xt, int16_t yt, int16_t xb, int16_t yb, int8_t fc);

// Screen-area save files: getimag writes the rectangle to the file open on `handle` in bands,
// putimag draws such a file back with its top-left corner at (x1, y1). getimag tells whether
// the whole file was written, so that its caller can keep the pixels some other way; putimag
// whether every band was sound and drawn.
extern int16_t handle;
bool getimag(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
bool putimag(int16_t x1, int16_t y1);

// The pixels under a window or a menu: in its save file, held open from the save to the
// restore, or in memory when the file cannot be written (a read-only directory, a full disk) or
// another editor in the folder holds that name, so that closing always gives the screen back.
// The memory is the platform's far memory, beyond the program's own.
class areasave {
 public:
  void save(const char* fil, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void restore(const char* fil, int16_t x1, int16_t y1);

 private:
  void keep(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

  int16_t fh = -1;    // the save file's handle while it holds the area
  uint16_t kept = 0;  // the far memory block of an image block a row, when not in the file
  unsigned rowbytes = 0;
  int16_t rows = 0;
};

class windows {
 public:
  void createwindow(char ti, const char* tit, const char* fil, int16_t xt, int16_t yt, int16_t xb,
                    int16_t yb, char bg, char men, const char* menub);
  void clswindow();

  int16_t xtl, ytl;
  char ptr[12];

 private:
  areasave under;
};

class menu {
 public:
  menu();
  void item(const char* itm);
  void enabled(int16_t ch, char value);
  int16_t show(int16_t xp, int16_t yp, const char* fil);

  int16_t no_items;
  char items[10][30];
  int16_t act[10];

 private:
  void drawrow(int16_t i, bool lit, int16_t xp, int16_t top, int16_t width, int16_t th);
  areasave under;
};

class pushbutton {
 public:
  void createbutton(const char* capt, int16_t xt, int16_t yt, int16_t xb, int16_t yb);
  void enabled(char value);
  void clicked();

  int16_t xl, yl, xr, yr;
  char caption[25];
  int8_t enable;
};

class textbox {
 public:
  textbox();
  void show(int16_t xp, int16_t yp, int16_t length);
  void textval(const char* tex);
  void lock(char value);
  void textenter();
  char* texti();

  int16_t xl, yl, xr, yr;
  int8_t color;
  int16_t maxlength;
  int16_t kpos;
  int16_t np;
  char text[40];
  int8_t locked;
};
