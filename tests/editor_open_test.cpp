#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/msh_file.h"
#include "editor/editor.h"
#include "tests/editor_script.h"
#include "tests/grid_model.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

// The files that the export tests expect of painted grids, the documentation's arrow and a
// shape with all four kinds in every row.
struct SavedFile {
  const char* name;
  std::string bytes;
};
std::vector<SavedFile> saved_files() {
  return {
      {"empty", saved_file(words(0xffff, 0x0000))},
      {"three cells",
       saved_file(words(0xffff, 0x0000, {{0, 0x7fff}, {1, 0x7fff}, {17, 0x8000}, {18, 0x8000}}))},
      {"all reversal", saved_file(words(0xffff, 0xffff))},
      {"all black", saved_file(words(0x0000, 0x0000))},
      {"all white", saved_file(words(0x0000, 0xffff))},
      {"left black, right reversal", saved_file(words(0x7fff, 0x0001))},
      {"left white", saved_file(words(0x7fff, 0x8000))},
      {"arrow", read_file(msh::test::arrow_path())},
      {"mixed", msh::test::kMixedMsh},
  };
}

class EditorOpen : public Sandbox {
 protected:
  // The editor started on the file's shape, with the script given so far, on the machine made
  // last.
  RunOutcome open(const std::string& bytes) {
    msh::test::write_file("opened.msh", bytes);
    std::string message;
    const auto shape = editor::open_shape("opened.msh", &message);
    EXPECT_TRUE(shape) << message;
    return run_scripted([&shape] { return kervo_open(*shape); });
  }
  int cell(int r, int c) const { return m.screen.get(cx(c), cy(r)); }
};

TEST_F(EditorOpen, SavingAnOpenedFileGivesItsBytesBack) {
  for (const SavedFile& f : saved_files()) {
    SCOPED_TRACE(f.name);
    ScriptedHost h;
    Machine pc(h);
    save_as(h, "again");
    h.key(kAltX);
    const RunOutcome out = open(f.bytes);
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(read_file("again.msh"), f.bytes);
    EXPECT_EQ(files(), (std::vector<std::string>{"again.msh", "opened.msh"}))
        << "the name box started empty";
    expect_pointer_rule(pc);
  }
}

TEST_F(EditorOpen, EachCellShowsItsKindAndTheRestIsAsAtStartUp) {
  const RunOutcome out = open(msh::test::kMixedMsh);
  EXPECT_FALSE(out.exited);
  const int shown[] = {0, 15, 14, 5};  // black, white, transparent, reversal
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      ASSERT_EQ(cell(r, c), shown[static_cast<int>(msh::test::mixed(r, c))]) << r << "," << c;
    }
  }
  expect_pointer_rule(m);
  EXPECT_EQ(m.screen.get(200 + 15 * 8, 151), 13) << "the grid lines stay";
  EXPECT_EQ(m.screen.get(100, 100), 14) << "the main window's client area";
}

TEST_F(EditorOpen, TheFilesOwnLayoutIsSavedInTheEditors) {
  // Decimal, octal, suffixes, comments and other spacing read as the editor's hexadecimal.
  const std::string own =
      "/* an arrow's tip */\n"
      "static const unsigned short tip[32] = {\n"
      "  32767u, 65535, 65535, 65535, 65535, 65535, 65535, 65535,\n"
      "  0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFL,\n"
      "  0, 0100000 /* white */, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,\n"
      "};\n";
  save_as(host, "again");
  open(own);
  EXPECT_EQ(read_file("again.msh"), saved_file(words(0xffff, 0x0000, {{0, 0x7fff}, {17, 0x8000}})));
}

TEST_F(EditorOpen, TheEditorGoesOnAsAfterStartUp) {
  // The paint colour is black again and File, New empties the grid.
  paint(host, 0, 0);
  paint(host, 5, 5);
  host.check([this](Machine&) {
    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_EQ(cell(5, 5), 0);
    EXPECT_EQ(cell(2, 12), 5) << "untouched cells keep the file's pixels";
  });
  file_item(host, 0);
  open(read_file(msh::test::arrow_path()));
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) ASSERT_EQ(cell(r, c), 14) << r << "," << c;
  }
}

}  // namespace
}  // namespace kervo::test
