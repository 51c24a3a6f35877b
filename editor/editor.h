#pragma once

#include "platform/pointer_shape.h"

// The editor's entry point: runs until one of the ways out and returns the status of the one
// that returns.
int kervo_main();
// The same, with the grid painted from a saved pointer once it is drawn.
int kervo_open(const kervo::Shape& opened);

// The main loop's way out for the keys and menu items that end the editor at once: the main
// window's save file goes, the screen goes back to text mode, the process ends with the status.
[[noreturn]] void quit(int status);
