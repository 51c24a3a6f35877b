#pragma once

#include <string>

namespace kervo {

// Temporary files that SIGTERM, SIGINT and SIGHUP remove before they end the program, so that a
// replacement cut short (an export killed while it waits on a FIFO) leaves none behind. While a
// RemovalOnSignal lives, each of the three whose action is the default first removes the files
// noted and then ends the program as it would have, with the signal's own status. One the program
// handles or ignores is left to it: its replacement then ends in its own time and cleans up.
class RemovalOnSignal {
 public:
  RemovalOnSignal();
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

 private:
  bool taken_[3] = {};
};

// mkstemp on *path_template, the file noted for removal before one of the signals can come. The
// descriptor, or -1 with errno; *note is what forget_temporary takes.
int make_temporary(std::string* path_template, int* note);

// The file is no longer one to remove: it was renamed into place or removed.
void forget_temporary(int note);

}  // namespace kervo
