#pragma once

#include <cstddef>

// The graphics library as the program calls it, on the current machine's screen.

enum { DETECT = 0, VGA = 9 };
enum { VGAHI = 2 };
enum { SOLID_FILL = 1 };
enum { SMALL_FONT = 2, HORIZ_DIR = 0, USER_CHAR_SIZE = 0 };
enum { COPY_PUT = 0 };

void initgraph(int* driver, int* mode, const char* path);
void closegraph();
void setcolor(int colour);
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void rectangle(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
unsigned getpixel(int x, int y);
void floodfill(int x, int y, int border);
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
// bytes is the size of the block at bitmap: a block whose own header disagrees is not drawn.
void putimage(int left, int top, const void* bitmap, int op, size_t bytes);
// Whether a block of `bytes` bytes is sound, that is its header agrees with its size; its width
// and height.
bool imagedims(const void* bitmap, size_t bytes, int* width, int* height);
// Whether a block of `bytes` bytes is sound and, drawn at (left, top), lies wholly on the screen.
bool imagefits(int left, int top, const void* bitmap, size_t bytes);
