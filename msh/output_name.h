#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kervo::msh {

// A path's base name without its extension (a leading dot is no extension's).
std::string file_stem(const std::string& path);

// The file "kervo-msh export" writes without -o, in the current folder: the pointer file's base
// name without its extension, or "pointers" for the one include of several files, with the
// format's own extension, so that no two formats of one pointer share a name: NAME.xbm (and
// NAME_mask.xbm), NAME.xcursor, NAME.png, NAME.h, NAME.asm for NASM, NAME.inc for MASM,
// NAME.pas, NAME.bas. Nothing for an unknown format.
std::optional<std::string> default_output_name(const std::string& format,
                                               const std::vector<std::string>& files);

}  // namespace kervo::msh
