#pragma once

#include <cstdint>

#include "gui/gui.h"

// The main window with its menu bar, and the File and Effects menus behind its titles.
struct menubar {
  void open();  // the main window on "temp1.$$$" and the menus' items
  void file();
  void effects();

  windows win1;
  menu mfile;
  menu meffects;
};

// The code of the title a click was released on: 333 File, 318 Effects, else 1.
int16_t msmenulft();
