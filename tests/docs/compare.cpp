#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/docs/docs.h"

namespace kervo::test {
namespace {

std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Pictures are the same when their pixels are, whichever libpng wrote them; other files byte
// for byte.
bool same(const std::filesystem::path& made, const std::filesystem::path& committed) {
  if (made.extension() != ".png") return bytes_of(made) == bytes_of(committed);
  Image a, b;
  return read_png(made.string(), &a) && read_png(committed.string(), &b) && a.width == b.width &&
         a.height == b.height && a.argb == b.argb;
}

}  // namespace

int compare_with_committed(const std::filesystem::path& made, const std::filesystem::path& source) {
  int differ = 0, checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(made)) {
    if (!e.is_regular_file()) continue;
    const auto name = std::filesystem::relative(e.path(), made);
    ++checked;
    if (!std::filesystem::exists(source / name)) {
      std::fprintf(stderr, "%s is made but not committed\n", name.c_str());
      ++differ;
    } else if (!same(e.path(), source / name)) {
      std::fprintf(stderr, "%s differs from the committed one (made: %s)\n", name.c_str(),
                   e.path().c_str());
      ++differ;
    }
  }
  if (differ)
    std::fprintf(stderr,
                 "%d of %d files differ: `cmake --build BUILD --target docs` writes them anew\n",
                 differ, checked);
  return differ == 0 && checked > 0 ? 0 : 1;
}

}  // namespace kervo::test
