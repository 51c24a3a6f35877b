#pragma once

#include <cstdint>

#include "input/keys.h"

// Where the last click that input() returned was released (-1, -1 after a key), and where it
// was pressed.
extern int16_t xmouse, ymouse, xmouse1, ymouse1;

int16_t keypress();  // the waiting key's code, left waiting; -1 when none
int16_t getkey();    // waits for a key and takes it
int16_t input();     // waits for a key or a click: the key code or the button mask
int16_t inputk();    // takes a waiting key's code; 0 at once when none

int16_t but_click();
int16_t get_ms_button();
void wheremouse(int16_t* x, int16_t* y);

void hidemouse();
void showmouse();
void initmouse_soft();
void initmouse_hard();
void mshandleroff();
void placemouse(int16_t ix, int16_t y);
void set_horiz_vp(int16_t max, int16_t min);
void set_vert_vp(int16_t max, int16_t min);
void new_ms_cursor(const uint16_t* mask, int16_t xh, int16_t yh);
