#pragma once

// The editor's arguments, read the same on the desktop and on DOS: [FILE.msh], --help or -h,
// --version, and "--" before a file name that begins with '-'.

// What they ask for: to end at once with exit_status (0 or more), what they had to say already
// said, or to start, with the file named when one is.
struct Arguments {
  int exit_status = -1;
  const char* file = nullptr;
};

// Where what the arguments have to say goes: the help and the version as output, mistakes as
// errors.
using Say = void (*)(void* to, const char* text, bool error);

// Reads the arguments after the program's name.
Arguments read_arguments(int count, const char* const* args, Say say, void* to);
