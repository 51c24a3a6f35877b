// kervo_docs ROOT: makes the pictures and the sample file of the README and the man pages, and
// the program's icons, by scripting the editor, its toolkit and kervo-msh, under ROOT/docs and
// ROOT/data/icons.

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
  if (argc != 2) {
    std::fprintf(stderr, "usage: kervo_docs ROOT\n");
    return 2;
  }
  kervo::test::root = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(kervo::test::root / "docs");
  std::filesystem::create_directories(kervo::test::root / "data" / "icons");
  return RUN_ALL_TESTS();
}
