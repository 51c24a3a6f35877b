#include "msh/console.h"

namespace kervo::msh {

int complain(Console& io, int status, const std::string& message) {
  io.err << "kervo-msh: " << message << '\n';
  return status;
}

}  // namespace kervo::msh
