// Saving over what a user may already have under the name: a symbolic link, a file with other
// hard links, a file in a folder that takes no new files, a file of another owner, a read-only
// file. The save writes what a user expects to find there, keeps the file's mode and owner, leaves
// no temporary file, and the screen comes back. Each save runs as a user of its own: the test's,
// or, when the test runs as root, nobody, for whom permissions hold as they do for any user.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "tests/editor_script.h"
#include "tests/grid_model.h"
#include "tests/other_editor.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

namespace fs = std::filesystem;

struct Ids {
  uid_t uid;
  gid_t gid;
};

void write(const std::string& path, mode_t mode) {
  std::ofstream(path) << "older";
  fs::permissions(path, static_cast<fs::perms>(mode));
}

struct ExportCase {
  const char* name;
  // Builds the folder; `saver` is who will save, `other` someone else.
  std::function<void(Ids saver, Ids other)> setup;
  const char* typed;                                       // the name typed in the dialog
  const char* written;                                     // where the new bytes must be found
  std::vector<std::pair<const char*, const char*>> links;  // links that must still be links
  bool refused;               // the save fails, and the older file stays
  bool in_place;              // the file is rewritten in place: the same file as before
  mode_t mode;                // the mode the file has afterwards; 0 for a new file's
  bool saved_by_root;         // the save runs as root, not as an ordinary user
  bool another_owner;         // the file belongs to someone other than who saves
  bool kernel_guard = false;  // the kernel's refusal of another user's link must be on
};
void PrintTo(const ExportCase& c, std::ostream* os) {
  *os << c.name;
}

// Gives everything in the folder to the user who saves, as their own files would be.
void give(const fs::path& dir, Ids to) {
  if (::geteuid() != 0) return;
  ASSERT_EQ(::lchown(dir.c_str(), to.uid, to.gid), 0) << dir;
  for (auto& e : fs::recursive_directory_iterator(dir))
    ASSERT_EQ(::lchown(e.path().c_str(), to.uid, to.gid), 0) << e.path();
}

bool has_temporary(const fs::path& dir) {
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(".kervo-") || name.starts_with("kervo-")) return true;
  }
  return false;
}

class SaveOver : public Sandbox, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(SaveOver, TheSaveWritesWhereTheUserExpectsAndKeepsTheFilesMarks) {
  const ExportCase& c = GetParam();
  const bool root = ::geteuid() == 0;
  if ((c.saved_by_root || c.another_owner) && !root) {
    GTEST_SKIP() << "only root can make a file of another owner";
  }
  if (c.kernel_guard && !kernel_protects_links()) GTEST_SKIP() << "fs.protected_symlinks is off";
  const Ids me{::geteuid(), ::getegid()}, nobody{65534, 65534};
  const Ids saver = c.saved_by_root || !root ? me : nobody;
  const Ids other = saver.uid == me.uid ? nobody : me;
  give(dir, saver);
  c.setup(saver, other);
  struct stat before = {};
  const bool existed = ::stat(c.written, &before) == 0;

  Grid g = empty_grid();
  g[0][0] = g[15][15] = 0;
  OtherEditor saving(
      [&c](ScriptedHost& h, OtherEditor& me_) {
        h.click(cx(0), cy(0)).click(cx(15), cy(15));
        auto shot = std::make_shared<Pixels>();
        h.check([shot](Machine& mm) { *shot = pixels(mm); });
        save_as(h, c.typed);
        if (c.refused) h.key(kEnter);
        h.check([&me_, shot](Machine& mm) { me_.say(compare(mm, *shot, "save-over")); });
        h.key(kAltX);
      },
      saver.uid, saver.gid);
  saving.say("start");
  EXPECT_EQ(saving.hear(), "same") << "the screen comes back";
  EXPECT_EQ(saving.hear(), "end 1");

  EXPECT_EQ(read_file(c.written), c.refused ? "older" : exported(g));
  for (auto [link, to] : c.links) EXPECT_EQ(fs::read_symlink(link), to) << link;
  struct stat after = {};
  ASSERT_EQ(::stat(c.written, &after), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(after.st_mode & 07777, c.mode != 0 ? c.mode : 0666 & ~mask);
  if (existed) {
    EXPECT_EQ(after.st_uid, before.st_uid) << "the owner is kept";
    EXPECT_EQ(after.st_gid, before.st_gid) << "the group is kept";
    EXPECT_EQ(after.st_ino == before.st_ino, c.in_place || c.refused);
  }
  EXPECT_FALSE(has_temporary(dir));
  // Folders made read-only go back to normal, so that the sandbox can be removed.
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_directory() && !e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveOver,
    ::testing::Values(ExportCase{"ASymbolicLink",
                                 [](Ids s, Ids) {
                                   fs::create_directory("real");
                                   write("real/shape.msh", 0640);
                                   fs::create_symlink("real/shape.msh", "shape.msh");
                                   give(".", s);
                                 },
                                 "shape",
                                 "real/shape.msh",
                                 {{"shape.msh", "real/shape.msh"}},
                                 false,
                                 false,
                                 0640,
                                 false,
                                 false},
                      ExportCase{"AChainOfRelativeLinks",
                                 [](Ids s, Ids) {
                                   fs::create_directory("a");
                                   fs::create_directory("b");
                                   write("b/shape.msh", 0600);
                                   fs::create_symlink("../b/shape.msh", "a/link");
                                   fs::create_symlink("a/link", "shape.msh");
                                   give(".", s);
                                 },
                                 "shape",
                                 "b/shape.msh",
                                 {{"shape.msh", "a/link"}, {"a/link", "../b/shape.msh"}},
                                 false,
                                 false,
                                 0600,
                                 false,
                                 false},
                      ExportCase{"ALinkToNothingYet",
                                 [](Ids s, Ids) {
                                   fs::create_directory("real");
                                   fs::create_symlink("real/new.msh", "shape.msh");
                                   give(".", s);
                                 },
                                 "shape",
                                 "real/new.msh",
                                 {{"shape.msh", "real/new.msh"}},
                                 false,
                                 false,
                                 0,
                                 false,
                                 false},
                      ExportCase{"AHardLink",
                                 [](Ids s, Ids) {
                                   fs::create_directory("other");
                                   write("shape.msh", 0600);
                                   fs::create_hard_link("shape.msh", "other/copy.msh");
                                   give(".", s);
                                 },
                                 "shape",
                                 "other/copy.msh",
                                 {},
                                 false,
                                 true,
                                 0600,
                                 false,
                                 false},
                      ExportCase{"AFileInAReadOnlyFolder",
                                 [](Ids s, Ids) {
                                   fs::create_directory("ro");
                                   write("ro/shape.msh", 0644);
                                   give(".", s);
                                   fs::permissions("ro", static_cast<fs::perms>(0555));
                                 },
                                 "ro/shape",
                                 "ro/shape.msh",
                                 {},
                                 false,
                                 true,
                                 0644,
                                 false,
                                 false},
                      ExportCase{"AReadOnlyFile",
                                 [](Ids s, Ids) {
                                   write("shape.msh", 0444);
                                   give(".", s);
                                 },
                                 "shape",
                                 "shape.msh",
                                 {},
                                 true,
                                 false,
                                 0444,
                                 false,
                                 false},
                      ExportCase{"AnotherUsersFileSavedByRoot",
                                 [](Ids, Ids o) {
                                   write("shape.msh", 0640);
                                   ASSERT_EQ(::chown("shape.msh", o.uid, o.gid), 0);
                                 },
                                 "shape",
                                 "shape.msh",
                                 {},
                                 false,
                                 false,
                                 0640,
                                 true,
                                 true},
                      ExportCase{"AnotherUsersFileTheUserMayWrite",
                                 [](Ids s, Ids o) {
                                   give(".", s);
                                   write("shape.msh", 0666);
                                   ASSERT_EQ(::chown("shape.msh", o.uid, o.gid), 0);
                                 },
                                 "shape",
                                 "shape.msh",
                                 {},
                                 false,
                                 true,
                                 0666,
                                 false,
                                 true},
                      // As `echo x > link` would be, the save is refused, even to root.
                      ExportCase{"AnotherUsersLinkInAStickyFolder",
                                 [](Ids, Ids o) {
                                   fs::create_directory("sticky");
                                   fs::permissions("sticky", static_cast<fs::perms>(01777));
                                   write("victim.msh", 0600);
                                   fs::create_symlink("../victim.msh", "sticky/shape.msh");
                                   ASSERT_EQ(::lchown("sticky/shape.msh", o.uid, o.gid), 0);
                                 },
                                 "sticky/shape",
                                 "victim.msh",
                                 {{"sticky/shape.msh", "../victim.msh"}},
                                 true,
                                 false,
                                 0600,
                                 true,
                                 true,
                                 true}),
    [](const auto& info) { return info.param.name; });

using FaultsExport = Sandbox;

// A file written in place is not changed at all when the disk fills before the new bytes are
// all there: both of its names keep the older bytes.
TEST_F(FaultsExport, AFullDiskLeavesAHardLinkedFileAsItWas) {
  fs::create_directory("keep");
  write("old.msh", 0640);
  fs::create_hard_link("old.msh", "keep/old.msh");
  Grid g = empty_grid();
  g[2][3] = 0;
  host.click(cx(3), cy(2));
  const long size = static_cast<long>(exported(g).size());
  for (long n = 0; n <= size; n += 37) {
    file_item(host, 1);
    host.type("old").key(kEnter);
    host.check([n](Machine& mm) { mm.files.faults.write_budget = n; });
    host.click(280, 310);
    host.check([n](Machine& mm) {
      mm.files.faults.write_budget = -1;
      EXPECT_EQ(read_file("old.msh"), "older") << n;
      EXPECT_EQ(read_file("keep/old.msh"), "older") << n;
    });
    host.key(kEnter);
  }
  save_as(host, "old");
  host.key(kAltX);

  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_EQ(read_file("keep/old.msh"), exported(g));
  EXPECT_EQ(fs::hard_link_count("old.msh"), 2u);
  EXPECT_FALSE(has_temporary(dir));
}

}  // namespace
}  // namespace kervo::test
