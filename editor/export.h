#pragma once

#include <cstddef>

#include "platform/pointer_shape.h"

// The cursor file's text for a pointer: the array line, four lines of four screen-mask words,
// an empty line, four lines of cursor-mask words. Lines end in "\n", which the text file output
// writes as CR LF: 288 characters and the terminating NUL. kervo-msh writes its pointers through
// this too.
constexpr size_t kCursorText = 289;
void cursortext(const kervo::Shape& pontr, char (&t)[kCursorText]);

// Writes the grid's pointer, read from the cells' centres, as a cursor file under the name. On
// failure, nothing is left behind, an older file of that name stays as it was, the bell sounds
// and one line goes to standard error; false.
bool exportcursor(const char* fil);

#if __STDC_HOSTED__
#include <string>

// The text as a string, for the desktop's tools.
inline std::string cursortext(const kervo::Shape& pontr) {
  char t[kCursorText];
  cursortext(pontr, t);
  return t;
}
#endif
