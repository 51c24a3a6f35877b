#pragma once

#include <ostream>
#include <string>

namespace kervo {

// Flushes out: true when it has taken everything written to it; false when it has not, with the
// reason.
bool flushed(std::ostream& out, std::string* reason);

}  // namespace kervo
