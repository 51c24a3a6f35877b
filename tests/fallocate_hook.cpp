#include "tests/fallocate_hook.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace kervo::test {
int fallocate_error = 0;
}  // namespace kervo::test

// Stands in for the C library's fallocate in the test program.
extern "C" int fallocate(int fd, int mode, off_t offset, off_t len) {
  if (kervo::test::fallocate_error != 0) {
    errno = kervo::test::fallocate_error;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, len));
}
