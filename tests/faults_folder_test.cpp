// The folder changes under an open screen area: another editor in it opens the same area, an
// editor killed earlier left its files behind, or the save file is removed, replaced, cut short
// or made unreadable while its window, menu or dialog is open. The screen comes back wherever the
// file this editor made can still be read, a loss rings, no other editor's file is touched, and
// the next save writes what the screen shows.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/dos.h"
#include "platform/pc/dos_files.h"
#include "tests/editor_areas.h"
#include "tests/editor_script.h"
#include "tests/grid_model.h"
#include "tests/other_editor.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

namespace fs = std::filesystem;

std::vector<Area> every_area() {
  std::vector<Area> a = areas();
  a.insert(a.begin(), main_window());
  return a;
}
std::string area_name(const ::testing::TestParamInfo<Area>& info) {
  return info.param.name;
}
bool is_main(const Area& a) {
  return std::string(a.file) == "temp1.$$$";
}

// Whether a running editor holds the file: its lock conflicts with a look through a new open.
bool held(const char* file) {
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  struct flock fl = {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  const bool locked = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  if (fd >= 0) ::close(fd);
  return locked;
}

// The grid that a save of this screen writes: each cell's centre as it shows.
Grid grid_of(const Pixels& p) {
  Grid g;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      g[static_cast<size_t>(r)][static_cast<size_t>(c)] =
          p[static_cast<size_t>(cy(r) * kScreenWidth + cx(c))];
    }
  }
  return g;
}

// ---------------------------------------------------------------------------------------------

// Saves the grid as shape.msh and ends with Alt+X, then runs the editor: the run ends with
// status 1 having taken every step.
void save_and_end(ScriptedHost& host) {
  save_as(host, "shape");
  host.key(kAltX);
  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
}

class SecondEditor : public Sandbox, public ::testing::WithParamInterface<Area> {};

TEST_P(SecondEditor, OpeningAndClosingTheSameAreaLeavesTheFirstOnesFileAlone) {
  const Area& a = GetParam();
  // The second editor paints a shape of its own, opens the same area while the first has it
  // open, waits, closes it and ends; it reports its screen and bells.
  OtherEditor other([&a](ScriptedHost& h, OtherEditor& me) {
    h.click(cx(8), cy(8));
    auto before = std::make_shared<Pixels>();
    h.check([before](Machine& mm) { *before = pixels(mm); });
    a.reach(h);
    a.open(h);
    h.check([&me](Machine& mm) {
      me.say("open, bells " + std::to_string(mm.bells));
      me.hear();
    });
    a.close(h);
    h.check([&me, before](Machine& mm) {
      me.say(compare(mm, *before, "second-editor") + ", bells " + std::to_string(mm.bells) +
             ", files open " + std::to_string(mm.files.open_count()));
    });
    h.key(kAltX);
  });

  Grid g = empty_grid();
  host.click(cx(2), cy(5)).click(cx(14), cy(0));
  g[5][2] = g[0][14] = 0;
  auto before = std::make_shared<Pixels>();
  host.check([before](Machine& mm) { *before = pixels(mm); });
  a.reach(host);
  a.open(host);
  host.check([&](Machine&) {
    const std::string mine = read_file(a.file);
    ASSERT_GT(mine.size(), 6u);
    const std::string bells = ", bells " + std::to_string(a.bells_on_open);
    other.say("start");
    EXPECT_EQ(other.hear(), "open" + bells);
    EXPECT_EQ(read_file(a.file), mine) << "the second editor left the first one's file alone";
    other.say("go");
    EXPECT_EQ(other.hear(), "same" + bells + ", files open 0") << "it kept its areas in memory";
    EXPECT_EQ(other.hear(), "end 1");
    EXPECT_EQ(read_file(a.file), mine);
  });
  a.close(host);
  host.check([&a, before](Machine& mm) {
    EXPECT_EQ(compare(mm, *before, "first-editor"), "same");
    EXPECT_EQ(mm.bells, a.bells_on_open);
    EXPECT_EQ(fs::exists(a.file), is_main(a));
  });
  save_and_end(host);
  EXPECT_EQ(read_file("shape.msh"), exported(g));
  EXPECT_EQ(files(), std::vector<std::string>{"shape.msh"});
}

INSTANTIATE_TEST_SUITE_P(Faults, SecondEditor, ::testing::ValuesIn(every_area()), area_name);

// ---------------------------------------------------------------------------------------------

class KilledEditor : public Sandbox, public ::testing::WithParamInterface<Area> {};

TEST_P(KilledEditor, ItsLeftoverFilesAreReplacedWithoutABell) {
  const Area& a = GetParam();
  {
    OtherEditor killed([&a](ScriptedHost& h, OtherEditor& me) {
      h.click(cx(8), cy(8));
      a.reach(h);
      a.open(h);
      h.check([&me](Machine&) {
        me.say("open");
        me.hear();
      });
    });
    killed.say("start");
    ASSERT_EQ(killed.hear(), "open");
    killed.kill();
  }
  ASSERT_TRUE(fs::exists("temp1.$$$"));
  ASSERT_TRUE(fs::exists(a.file));
  ASSERT_FALSE(held(a.file)) << "a killed editor holds nothing";

  Grid g = empty_grid();
  host.click(cx(3), cy(3));
  g[3][3] = 0;
  auto before = std::make_shared<Pixels>();
  host.check([before](Machine& mm) { *before = pixels(mm); });
  a.reach(host);
  a.open(host);
  host.check([&a](Machine& mm) {
    EXPECT_EQ(mm.files.open_count(), is_main(a) ? 1u : 2u) << "the area is in a file of its own";
    EXPECT_TRUE(held(a.file));
  });
  a.close(host);
  host.check([&a, before](Machine& mm) {
    EXPECT_EQ(compare(mm, *before, "after-killed-editor"), "same");
    EXPECT_EQ(mm.bells, a.bells_on_open);
  });
  save_and_end(host);
  EXPECT_EQ(read_file("shape.msh"), exported(g));
  EXPECT_EQ(files(), std::vector<std::string>{"shape.msh"});
}

INSTANTIATE_TEST_SUITE_P(Faults, KilledEditor, ::testing::ValuesIn(every_area()), area_name);

// ---------------------------------------------------------------------------------------------

// A file of another user under the name the editor wants, made by root for the editor run as
// nobody: one left behind (0600, as save files are made) or one anyone may read. Whether the
// folder is shared as /tmp is (sticky, anyone writes) or is the editor's own, the file is
// another's: it stays as it is, and the area is kept in memory as beside another editor, silently.
enum class Folder { Shared, Own };

class AnotherUsersFile : public Sandbox,
                         public ::testing::WithParamInterface<std::tuple<Area, Folder, fs::perms>> {
};

TEST_P(AnotherUsersFile, StaysAndTheAreaIsKeptInMemorySilently) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  const Area& a = std::get<0>(GetParam());
  const uid_t nobody = 65534;
  if (std::get<1>(GetParam()) == Folder::Shared) {
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
  } else {
    ASSERT_EQ(::chown(dir.c_str(), nobody, nobody), 0);
  }
  std::ofstream(a.file) << "root's";
  fs::permissions(a.file, std::get<2>(GetParam()));

  OtherEditor editor(
      [&a](ScriptedHost& h, OtherEditor& me) {
        h.click(cx(8), cy(8));
        auto before = std::make_shared<Pixels>();
        h.check([before](Machine& mm) { *before = pixels(mm); });
        a.reach(h);
        a.open(h);
        h.check([&me](Machine& mm) {
          me.say("bells " + std::to_string(mm.bells) + ", files open " +
                 std::to_string(mm.files.open_count()));
        });
        a.close(h);
        h.check([&me, before](Machine& mm) {
          me.say(compare(mm, *before, "another-users-file") + ", bells " +
                 std::to_string(mm.bells));
        });
        h.key(kAltX);
      },
      nobody, nobody);
  editor.say("start");
  const std::string bells = "bells " + std::to_string(a.bells_on_open);
  EXPECT_EQ(editor.hear(), bells + ", files open " + (is_main(a) ? "0" : "1"))
      << "the area is in memory, the main window's in its file";
  EXPECT_EQ(editor.hear(), "same, " + bells);
  EXPECT_EQ(editor.hear(), "end 1");
  EXPECT_EQ(read_file(a.file), "root's");
  struct stat st = {};
  ASSERT_EQ(::stat(a.file, &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(files(), std::vector<std::string>{a.file}) << "nothing else is left";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AnotherUsersFile,
    ::testing::Combine(::testing::ValuesIn(every_area()),
                       ::testing::Values(Folder::Shared, Folder::Own),
                       ::testing::Values(fs::perms::owner_read | fs::perms::owner_write,
                                         fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Folder::Shared ? "InASharedFolder"
                                                        : "InTheEditorsFolder") +
             ((std::get<2>(info.param) & fs::perms::others_read) != fs::perms::none ? "Readable"
                                                                                    : "Private");
    });

// ---------------------------------------------------------------------------------------------

// What another user has left under the save files' names in a folder that everyone shares, as
// /tmp is: none of it is the editor's, whatever kind of file it is, and root's editor, which the
// folder would let delete anything, leaves it all as it found it.
enum class Special { LinkToAFile, LinkToNothing, Fifo, Device, Socket, Directory };
const char* const kSpecialNames[] = {"LinkToAFile", "LinkToNothing", "Fifo",
                                     "Device",      "Socket",        "Directory"};

// Makes a file of that kind under name, owned by uid and gid; false when it cannot.
bool plant(Special what, const std::string& name, uid_t uid, gid_t gid) {
  switch (what) {
    case Special::LinkToAFile:
      fs::create_symlink("elsewhere/" + name, name);
      break;
    case Special::LinkToNothing:
      fs::create_symlink("elsewhere/none", name);
      break;
    case Special::Fifo:
      if (::mkfifo(name.c_str(), 0600) != 0) return false;
      break;
    case Special::Device:
      if (::mknod(name.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) return false;
      break;
    case Special::Socket: {
      const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      struct sockaddr_un at = {};
      at.sun_family = AF_UNIX;
      name.copy(at.sun_path, sizeof at.sun_path - 1);
      const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
      ::close(s);
      if (!bound) return false;
      break;
    }
    case Special::Directory:
      fs::create_directory(name);
      break;
  }
  return ::lchown(name.c_str(), uid, gid) == 0;
}

class AnotherUsersSpecialFile : public Sandbox, public ::testing::WithParamInterface<Special> {};

TEST_P(AnotherUsersSpecialFile, StaysUnderEveryWindowAndMenuOfRootsEditor) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  const uid_t nobody = 65534;
  fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory("elsewhere");
  std::vector<std::string> names;
  std::map<std::string, struct stat> planted;
  for (const Area& a : every_area()) {
    names.push_back(a.file);
    std::ofstream("elsewhere/" + names.back()) << "nobody's";
    ASSERT_TRUE(plant(GetParam(), a.file, nobody, nobody))
        << a.file << ": " << std::strerror(errno);
    ASSERT_EQ(::lstat(a.file, &planted[a.file]), 0);
  }

  // Every area opened and closed in turn, over the main window's, which is open throughout: each
  // is kept in memory, silently, and comes back.
  host.click(cx(6), cy(6));
  for (const Area& a : areas()) {
    screen_back(host, std::string("special-") + a.name, [&] {
      a.reach(host);
      a.open(host);
      a.close(host);
    });
  }
  host.check([](Machine& mm) {
    EXPECT_EQ(mm.bells, 1) << "the failed save's alone";
    EXPECT_EQ(mm.files.open_count(), 0u) << "every area in memory";
  });
  host.key(kAltX);

  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    struct stat st = {};
    ASSERT_EQ(::lstat(name.c_str(), &st), 0) << "the other user's file is still there";
    EXPECT_EQ(st.st_ino, planted[name].st_ino);
    EXPECT_EQ(st.st_mode, planted[name].st_mode);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(read_file("elsewhere/" + name), "nobody's");
  }
  names.push_back("elsewhere");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(files(), names) << "nothing else is left";
}

INSTANTIATE_TEST_SUITE_P(Faults, AnotherUsersSpecialFile,
                         ::testing::Values(Special::LinkToAFile, Special::LinkToNothing,
                                           Special::Fifo, Special::Device, Special::Socket,
                                           Special::Directory),
                         [](const auto& info) {
                           return kSpecialNames[static_cast<int>(info.param)];
                         });

// ---------------------------------------------------------------------------------------------

// One of two editors wanting the same name at once, in a loop: it deletes what is there, makes
// its own file, checks through the name that the name still gives its file while it holds it,
// and lets go of it as a killed editor would, for the other to replace. Gives the rounds in which
// it had the name, and those in which its file was taken away from under it.
struct Rounds {
  int made = 0, lost = 0;
};
Rounds race_for(const char* name, int rounds) {
  DosFiles files;
  Rounds r;
  for (int i = 0; i < rounds; ++i) {
    // As a screen area does: a file held by the other stays, and the area goes to memory.
    if (files.remove(name) != 0 && files.error() == DOSERR_SHARING) continue;
    const int h = files.create(name);
    if (h < 0) continue;
    ++r.made;
    const std::string mine = std::to_string(::getpid()) + " " + std::to_string(i);
    files.write(h, mine.data(), mine.size());
    if (read_file(name) != mine) ++r.lost;
    files.close(h);
  }
  return r;
}

using RacingEditors = Sandbox;

TEST_F(RacingEditors, NeitherEverDeletesTheFileTheOtherHolds) {
  constexpr int kRounds = 20000;
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const Rounds r = race_for("race.$$$", kRounds);
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &r, sizeof r);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  const Rounds mine = race_for("race.$$$", kRounds);
  Rounds other;
  EXPECT_EQ(::read(pipe_fds[0], &other, sizeof other), static_cast<ssize_t>(sizeof other));
  ::close(pipe_fds[0]);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(mine.lost, 0) << "of " << mine.made;
  EXPECT_EQ(other.lost, 0) << "of " << other.made;
  EXPECT_GT(mine.made, 0);
  EXPECT_GT(other.made, 0);
}

// ---------------------------------------------------------------------------------------------

// What happens to the save file while its area is open. Through the name (removed, replaced) the
// handle this editor holds is not reached; in the file itself (cut short, emptied) or in its
// reading (failed reads and seeks) the area is lost.
enum class Change {
  Removed,
  Replaced,
  ReplacedByALink,
  MadeUnreadable,
  CutShort,
  Emptied,
  ReadFails,
  SeekFails
};
const char* const kChangeNames[] = {"Removed",  "Replaced", "ReplacedByALink", "MadeUnreadable",
                                    "CutShort", "Emptied",  "ReadFails",       "SeekFails"};

bool lost(Change c) {
  return c >= Change::CutShort;
}
bool replaced(Change c) {
  return c == Change::Replaced || c == Change::ReplacedByALink;
}

void apply(Change c, const char* file, Machine& m) {
  switch (c) {
    case Change::Removed:
      fs::remove(file);
      break;
    case Change::Replaced:
      fs::remove(file);
      std::ofstream(file) << "someone else's";
      break;
    case Change::ReplacedByALink:
      fs::remove(file);
      fs::create_symlink("elsewhere/target", file);
      break;
    case Change::MadeUnreadable:
      fs::permissions(file, fs::perms::none);
      break;
    case Change::CutShort:
      fs::resize_file(file, fs::file_size(file) / 2);
      break;
    case Change::Emptied:
      std::ofstream(file, std::ios::trunc).flush();
      break;
    case Change::ReadFails:
      m.files.faults.fail_read = true;
      break;
    case Change::SeekFails:
      m.files.faults.fail_seek = true;
      break;
  }
}

class ChangedUnderAnOpenArea : public Sandbox,
                               public ::testing::WithParamInterface<std::tuple<Area, Change>> {};

TEST_P(ChangedUnderAnOpenArea, TheAreaComesBackUnlessItsOwnFileWasSpoiled) {
  // Named, not bound, so that the checks below can capture them.
  const Area& a = std::get<0>(GetParam());
  const Change change = std::get<1>(GetParam());
  fs::create_directory("elsewhere");
  std::ofstream("elsewhere/target") << "keep";
  host.click(cx(2), cy(5)).click(cx(14), cy(0)).click(cx(7), cy(9));
  auto before = std::make_shared<Pixels>(), open = std::make_shared<Pixels>();
  host.check([before](Machine& mm) { *before = pixels(mm); });
  a.reach(host);
  a.open(host);
  host.check([&a, change, open](Machine& mm) {
    *open = pixels(mm);
    apply(change, a.file, mm);
  });
  a.close(host);
  auto expected = std::make_shared<Pixels>();
  host.check([&a, change, before, open, expected](Machine& mm) {
    mm.files.faults.fail_read = mm.files.faults.fail_seek = false;
    *expected = *before;
    if (lost(change) && !is_main(a)) {
      *expected = *open;
      for (int y = a.title_top; y <= a.title_bottom; ++y) {
        for (int x = a.title_left; x <= a.title_right; ++x) {
          const size_t i = static_cast<size_t>(y * kScreenWidth + x);
          (*expected)[i] = (*before)[i];
        }
      }
    }
    EXPECT_EQ(compare(mm, *expected, "changed-under-area"), "same");
    EXPECT_EQ(mm.bells, a.bells_on_open + (lost(change) && !is_main(a) ? 1 : 0));
    EXPECT_EQ(mm.heap.in_use(), 0u);
    if (is_main(a)) return;
    EXPECT_EQ(mm.files.open_count(), 1u) << "the main window's file alone";
    EXPECT_EQ(fs::exists(fs::symlink_status(a.file)), replaced(change))
        << "only this editor's own file goes";
  });
  save_and_end(host);
  EXPECT_EQ(read_file("shape.msh"), exported(grid_of(*expected)));
  EXPECT_EQ(read_file("elsewhere/target"), "keep");
  // What stands in the place of this editor's file is someone else's; it stays unless the
  // editor's later save claimed the name again for a file of its own.
  std::vector<std::string> left{"elsewhere", "shape.msh"};
  const std::string name = a.file;
  if (replaced(change) && name != "mfile.$$$" && name != "tempsav.$$$") left.push_back(name);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(files(), left);
  if (change == Change::Replaced && left.size() == 3) {
    EXPECT_EQ(read_file(name), "someone else's");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ChangedUnderAnOpenArea,
    ::testing::Combine(::testing::ValuesIn(every_area()),
                       ::testing::Values(Change::Removed, Change::Replaced, Change::ReplacedByALink,
                                         Change::MadeUnreadable, Change::CutShort, Change::Emptied,
                                         Change::ReadFails, Change::SeekFails)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             kChangeNames[static_cast<int>(std::get<1>(info.param))];
    });

}  // namespace
}  // namespace kervo::test
