#include "tests/gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/msh_reader.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

std::string gallery_dir() {
  return std::string(KERVO_SOURCE_DIR) + "/data/pointers/";
}

class Gallery : public Sandbox, public ::testing::WithParamInterface<Pointer> {};

// Each file is, byte for byte, the one the editor saves for its picture (the docs target writes
// them).
TEST_P(Gallery, IsWhatTheEditorSavesForThePicture) {
  const Pointer& p = GetParam();
  const std::string saved = saved_by_the_editor(host, p);
  const auto shape = editor::read_msh(saved).shape;
  ASSERT_TRUE(shape) << p.name;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      for (const Kind& k : kKinds) {
        if (p.rows[r][c] == k.cell) {
          EXPECT_EQ(shape->at(r, c), k.pixel) << p.name << " row " << r << " column " << c;
        }
      }
    }
  }
  EXPECT_EQ(read_file(gallery_dir() + p.name + ".msh"), saved) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Pointers, Gallery, ::testing::ValuesIn(kGallery),
                         [](const ::testing::TestParamInfo<Pointer>& info) {
                           return std::string(info.param.name);
                         });

// Beside the files, the table of hot spots; every file passes kervo-msh check.
TEST(GalleryFiles, HaveTheirHotSpotsAndPassTheCheck) {
  EXPECT_EQ(read_file(gallery_dir() + "hotspots"), hotspot_table());
  std::vector<std::string> check = {"check"};
  for (const Pointer& p : kGallery) check.push_back(gallery_dir() + p.name + ".msh");
  const msh::test::Ran r = msh::test::run_msh(check);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace kervo::test
