#pragma once

#include <string>

#include "platform/host/png.h"

namespace kervo::msh {

// Both replace the file through a temporary one, so an older file survives any failure.
bool write_bytes(const std::string& path, const std::string& bytes, std::string* reason);
bool write_picture(const std::string& path, const Image& picture, std::string* reason);

}  // namespace kervo::msh
