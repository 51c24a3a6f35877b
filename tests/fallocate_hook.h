#pragma once

namespace kervo::test {

// While not 0, fallocate fails in this program with this errno: EOPNOTSUPP as on file systems that
// cannot reserve room (many network and FUSE ones, tmpfs on older kernels), ENOSPC as on a full
// disk.
extern int fallocate_error;

}  // namespace kervo::test
