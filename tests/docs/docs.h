#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/png.h"

namespace kervo::test {

// Where the pictures go: the source tree for the docs target, or a folder in the build when
// ctest checks that they can still be made. docs/ and data/icons/ below it.
const std::filesystem::path& docs_root();

// Writes a picture under docs/.
void write_doc(const Image& image, const std::string& name);

// 0 when every file made under `made` is the one committed at the same place under `source`
// (pictures compared by their pixels); otherwise names each that is not and returns 1.
int compare_with_committed(const std::filesystem::path& made, const std::filesystem::path& source);

}  // namespace kervo::test
