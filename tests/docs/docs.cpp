// kervo_docs ROOT [SOURCE]: makes the pictures and the sample file of the README and the man
// pages, the program's icons and the gallery, by scripting the editor, its toolkit and kervo-msh,
// under ROOT/docs and ROOT/data. Given the source tree as well, ROOT is made afresh and every
// file made must be the one committed there.

#include "tests/docs/docs.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kervo::test {
namespace {

std::filesystem::path root;

}  // namespace

const std::filesystem::path& docs_root() {
  return root;
}

void write_doc(const Image& image, const std::string& name) {
  const std::string path = (root / "docs" / name).string();
  std::string error;
  EXPECT_TRUE(write_png(path, image, &error)) << path << ": " << error;
}

}  // namespace kervo::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: kervo_docs ROOT [SOURCE]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  kervo::test::root = fs::absolute(argv[1]);
  const bool check = argc == 3;
  if (check) {
    if (fs::equivalent(kervo::test::root, argv[2])) {
      std::fprintf(stderr, "kervo_docs: ROOT is the source tree; checking needs another\n");
      return 2;
    }
    fs::remove_all(kervo::test::root);  // nothing stale from an earlier run is compared
  }
  fs::create_directories(kervo::test::root / "docs");
  fs::create_directories(kervo::test::root / "data" / "icons");
  const int status = RUN_ALL_TESTS();
  if (status != 0 || !check) return status;
  return kervo::test::compare_with_committed(kervo::test::root, fs::absolute(argv[2]));
}
