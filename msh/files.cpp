#include "msh/files.h"

#include "platform/safe_file.h"

namespace kervo::msh {

bool write_bytes(const std::string& path, const std::string& bytes, std::string* reason) {
  return replace_file(
      path,
      [&bytes](const std::string& temp, std::string* why) { return write_to(temp, bytes, why); },
      reason);
}

bool write_picture(const std::string& path, const Image& picture, std::string* reason) {
  return replace_file(
      path,
      [&picture](const std::string& temp, std::string* why) {
        return write_png(temp, picture, why);
      },
      reason);
}

}  // namespace kervo::msh
