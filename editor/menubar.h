#pragma once

#include <cstdint>

// The main window's menu bar with its File and Effects menus.
struct menubar {
  void open();  // the main window and the menu items
  void file();
  void effects();
};

// The code of the title a click was released on: 333 File, 318 Effects, else 1.
int16_t msmenulft();

// Ends the program by way of shut-down with the status.
[[noreturn]] void quit(int status);
