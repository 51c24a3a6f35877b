#include "platform/desktop/flushed.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kervo {

bool flushed(std::ostream& out, std::string* reason) {
  out.flush();
  // std::cout writes through C's stdout, which on a terminal writes each line as it ends and
  // keeps the failure of such a write to its own error flag.
  if (out && !(&out == &std::cout && std::ferror(stdout))) return true;
  // errno is that of the write that failed, unless a later call has set it since; nothing here
  // clears it.
  *reason = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace kervo
