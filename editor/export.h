#pragma once

#include <string>

// The cursor file's text: the array of the 16 screen-mask words and the 16 cursor-mask words,
// read from the grid's cell centres (the pointer hidden meanwhile). Lines end in "\n", which the
// text file output writes as CR LF.
std::string cursortext();

// Writes the cursor file under the name. On failure, nothing is left behind, an older file of
// that name stays as it was, the bell sounds and one line goes to standard error; false.
bool exportcursor(const char* fil);
