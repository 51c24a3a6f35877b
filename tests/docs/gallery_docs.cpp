#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "editor/editor.h"
#include "editor/msh_reader.h"
#include "tests/docs/docs.h"
#include "tests/gallery.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

class GalleryDocs : public Sandbox, public ::testing::WithParamInterface<Pointer> {};

// Each pointer of data/pointers/ as the editor saves it, and its picture in docs/pointers/ as
// the driver draws it over cyan.
TEST_P(GalleryDocs, PaintedAndSaved) {
  const Pointer& p = GetParam();
  const std::string saved = saved_by_the_editor(host, p);
  const auto shape = editor::read_msh(saved).shape;
  ASSERT_TRUE(shape) << p.name;
  const auto dir = docs_root() / "data" / "pointers";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (std::string(p.name) + ".msh"), std::ios::binary) << saved;
  std::ofstream(dir / "hotspots", std::ios::binary) << hotspot_table();
  std::filesystem::create_directories(docs_root() / "docs" / "pointers");
  write_doc(gallery_view(*shape), std::string("pointers/") + p.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Pointers, GalleryDocs, ::testing::ValuesIn(kGallery),
                         [](const ::testing::TestParamInfo<Pointer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kervo::test
