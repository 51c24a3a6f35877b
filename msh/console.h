#pragma once

#include <ostream>
#include <string>

namespace kervo::msh {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kBadFile = 1;
constexpr int kBadUsage = 2;

// Where a command's report and complaints go: standard output and error for the program,
// string streams for the tests.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal = false;  // binary output is not written to it
};

// One line "kervo-msh: message" on the error stream; the status given.
int complain(Console& io, int status, const std::string& message);

}  // namespace kervo::msh
