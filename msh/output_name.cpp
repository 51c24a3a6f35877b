#include "msh/output_name.h"

#include <map>

namespace kervo::msh {

std::string file_stem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::optional<std::string> default_output_name(const std::string& format,
                                               const std::vector<std::string>& files) {
  static const std::map<std::string, std::string> kExtensions = {
      {"xbm", ".xbm"},  {"xcursor", ".xcursor"}, {"png", ".png"},    {"c", ".h"},
      {"nasm", ".asm"}, {"masm", ".inc"},        {"pascal", ".pas"}, {"basic", ".bas"}};
  const auto it = kExtensions.find(format);
  if (it == kExtensions.end() || files.empty()) return std::nullopt;
  return (files.size() == 1 ? file_stem(files.front()) : "pointers") + it->second;
}

}  // namespace kervo::msh
