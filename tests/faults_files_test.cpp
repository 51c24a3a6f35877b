// The whole editor against a file system that fails it or is tampered with: an unwritable or
// vanished directory, a full disk at every byte, names planted under its save files, save files
// changed while a menu is open. The grid must come back every time and nothing may be followed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "editor/editor.h"
#include "platform/pc/graphics_surface.h"
#include "tests/editor_areas.h"
#include "tests/editor_script.h"
#include "tests/grid_model.h"
#include "tests/save_file_bytes.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

namespace fs = std::filesystem;

// Whether a screen shows the failure message: the black pixels where its text goes are exactly
// those of "Cannot write <file>" drawn in the message's style.
std::string says_cannot_write(const Pixels& shot, const std::string& file) {
  auto fb = std::make_unique<Framebuffer>();
  GraphicsSurface g(*fb);
  g.setfillstyle(1, 8);
  g.bar(160, 205, 490, 250);
  g.settextstyle(2, 0, 0);
  g.setusercharsize(6, 6, 15, 10);
  g.setcolor(0);
  g.outtextxy(170, 220, ("Cannot write " + file).c_str());
  for (int y = 205; y <= 250; ++y) {
    for (int x = 160; x <= 490; ++x) {
      if ((fb->get(x, y) == 0) != (shot[static_cast<size_t>(y * kScreenWidth + x)] == 0)) {
        return "differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "says it";
}

// Exports leave a ".kervo-" file only while they write it.
bool has_temporary(const fs::path& d) {
  for (auto& e : fs::directory_iterator(d)) {
    if (e.path().filename().string().starts_with(".kervo-")) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

enum class Unwritable { Refused, ReadOnly, Removed };
const char* const kUnwritableNames[] = {"WritesRefused", "ReadOnly", "RemovedWhileRunning"};
void PrintTo(Unwritable u, std::ostream* os) {
  *os << kUnwritableNames[static_cast<int>(u)];
}

class UnwritableDirectory : public Sandbox, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableDirectory, MenusAndDialogsKeepTheGridInMemoryAndTheSaveSaysItFailed) {
  const Unwritable how = GetParam();
  if (how == Unwritable::ReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere; Refused stands for it";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  }
  if (how == Unwritable::Refused) m.files.faults.fail_create = true;

  host.click(cx(1), cy(1));
  if (how == Unwritable::Removed) {
    host.check([this](Machine&) { fs::remove_all(dir); });
  }
  // Every window and menu rings when its save file cannot be had.
  auto bells = std::make_shared<int>(0);
  auto rang = [&] {
    host.check([bells](Machine& mm) {
      EXPECT_GT(mm.bells, *bells);
      *bells = mm.bells;
    });
  };
  screen_back(host, "unwritable-file-menu", [&] {
    host.key(kAltF);
    rang();
    host.key(kEsc);
  });
  screen_back(host, "unwritable-effects-menu", [&] {
    host.click(60, 33);
    rang();
    host.click(600, 400);
  });
  screen_back(host, "unwritable-dialog", [&] {
    file_item(host, 1);
    rang();
    host.type("x").key(kTab).click(370, 310);
  });
  auto message = std::make_shared<Pixels>();
  screen_back(host, "unwritable-message", [&] {
    save_as(host, "shape");
    rang();
    host.check([message](Machine& mm) { *message = pixels(mm); });
    host.key(kEnter);
  });
  host.check([](Machine& mm) { EXPECT_EQ(mm.screen.get(cx(1), cy(1)), 0) << "the painted cell"; });
  file_item(host, 3);

  RunOutcome out;
  const std::string err = stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.status, 255);
  EXPECT_FALSE(m.screen_open);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_EQ(says_cannot_write(*message, "shape.msh"), "says it");
  EXPECT_NE(err.find("cannot write shape.msh"), std::string::npos) << err;
  if (how == Unwritable::Removed) {
    EXPECT_FALSE(fs::exists(dir)) << "nothing made it back";
  } else {
    EXPECT_TRUE(files().empty()) << files().front();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableDirectory,
                         ::testing::Values(Unwritable::Refused, Unwritable::ReadOnly,
                                           Unwritable::Removed),
                         [](const auto& info) {
                           return kUnwritableNames[static_cast<int>(info.param)];
                         });

// ---------------------------------------------------------------------------------------------

using FaultsFiles = Sandbox;

// The pixels under the dialog were in its save file, and the file went with the directory; the
// handle held open still reads it, so closing gives the grid back, and from then on everything is
// kept in memory.
TEST_F(FaultsFiles, TheDirectoryRemovedUnderAnOpenDialog) {
  host.click(cx(0), cy(0));
  auto before = std::make_shared<Pixels>();
  host.check([before](Machine& mm) { *before = pixels(mm); });
  file_item(host, 1);
  host.type("x").key(kTab);
  host.check([this](Machine&) { fs::remove_all(dir); });
  host.click(370, 310);
  host.check([before](Machine& mm) {
    EXPECT_EQ(compare(mm, *before, "removed-under-dialog"), "same");
    EXPECT_EQ(mm.bells, 0);
    EXPECT_EQ(mm.heap.in_use(), 0u);
    EXPECT_EQ(mm.files.open_count(), 1u) << "the main window's file alone";
  });
  auto message = std::make_shared<Pixels>();
  screen_back(host, "removed-then-menu", [&] { host.key(kAltF).key(kEsc); });
  screen_back(host, "removed-then-save", [&] {
    save_as(host, "y");
    host.check([message](Machine& mm) { *message = pixels(mm); });
    host.key(kEnter);
  });
  host.key(kAltX);

  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_EQ(says_cannot_write(*message, "y.msh"), "says it");
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(FaultsFiles, AFullDiskAtAnyByteOfTheExportLeavesTheOlderFileAndTheGrid) {
  { std::ofstream("old.msh") << "older"; }
  Grid g = empty_grid();
  host.click(cx(0), cy(0)).click(cx(15), cy(3));
  g[0][0] = g[3][15] = 0;
  const long size = static_cast<long>(exported(g).size());
  for (long n = 0; n <= size; ++n) {
    screen_back(host, "export-full-disk", [&] {
      file_item(host, 1);
      host.type("old").key(kEnter);
      host.check([n](Machine& mm) { mm.files.faults.write_budget = n; });
      host.click(280, 310);
      host.check([this, n, size, g](Machine& mm) {
        mm.files.faults.write_budget = -1;
        EXPECT_FALSE(has_temporary(dir)) << n;
        EXPECT_EQ(read_file("old.msh"), n < size ? "older" : exported(g)) << n;
        EXPECT_EQ(mm.screen.get(160, 190), n < size ? 1 : 14) << "the message, at " << n;
      });
      if (n < size) host.key(kEnter);
    });
  }
  host.key(kAltX);

  RunOutcome out;
  const std::string err = stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), size) << "one line for each failure";
  EXPECT_EQ(read_file("old.msh"), exported(g));
  EXPECT_EQ(files(), std::vector<std::string>{"old.msh"});
}

// Disk budgets for a save file: every count near the start of each field of the counts and each
// band record and near the end, and about a hundred counts evenly spread between.
std::vector<long> budgets(const std::string& f) {
  const long size = static_cast<long>(f.size());
  std::set<long> n;
  auto around = [&](long at) {
    for (long i = at - 16; i <= at + 16; ++i) {
      if (i >= 0 && i <= size) n.insert(i);
    }
  };
  around(0);
  for (size_t at = 4; at + 2 <= f.size();
       at += 2 + (static_cast<uint8_t>(f[at]) | static_cast<uint8_t>(f[at + 1]) << 8)) {
    around(static_cast<long>(at));
  }
  around(size);
  // An odd stride, so that the cuts fall on both halves of the two-pixel bytes.
  for (long i = 0; i < size; i += size / 97 | 1) n.insert(i);
  return {n.begin(), n.end()};
}

TEST_F(FaultsFiles, AFullDiskWhileTheMainWindowIsSavedStillGivesAWorkingEditor) {
  Pixels start;
  std::string file;
  {
    ScriptedHost h;
    Machine pc(h);
    h.check([&](Machine& mm) {
      start = pixels(mm);
      file = read_file("temp1.$$$");
    });
    h.key(kAltX);
    ASSERT_EQ(run_scripted(kervo_main).status, 1);
  }
  ASSERT_GT(file.size(), 65535u) << "the whole screen takes several bands";
  Grid g = empty_grid();
  g[7][7] = 0;
  for (long n : budgets(file)) {
    SCOPED_TRACE(n);
    ScriptedHost h;
    Machine pc(h);
    pc.files.faults.write_budget = n;
    h.check([&, n](Machine& mm) {
      mm.files.faults.write_budget = -1;
      EXPECT_EQ(compare(mm, start, "main-window-full-disk"), "same");
      EXPECT_EQ(fs::exists("temp1.$$$"), n >= static_cast<long>(file.size()));
      EXPECT_EQ(mm.bells > 0, n < static_cast<long>(file.size()));
    });
    h.click(cx(7), cy(7));
    save_as(h, "shape");
    h.key(kAltX);
    const RunOutcome out = run_scripted(kervo_main);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(h.steps_left(), 0u);
    EXPECT_EQ(read_file("shape.msh"), exported(g));
    EXPECT_EQ(files(), std::vector<std::string>{"shape.msh"});
    fs::remove("shape.msh");
  }
}

class FullDiskInASaveFile : public Sandbox, public ::testing::WithParamInterface<Area> {};

TEST_P(FullDiskInASaveFile, AtAnyByteOfASaveFileTheScreenIsTheSameOpenAndComesBack) {
  const Area& c = GetParam();
  host.click(cx(2), cy(5)).click(cx(14), cy(0));
  auto open_screen = std::make_shared<Pixels>();
  auto bytes = std::make_shared<std::string>();
  // One pass from the main loop; a budget of -1 is the pass with room on the disk, which tells
  // what the file and the open screen are.
  // A short write is reported as DOS reports it, or hidden as DOSBox may hide it.
  std::function<void(long, bool)> pass = [&](long budget, bool hidden) {
    auto before = std::make_shared<Pixels>();
    host.check([before](Machine& mm) { *before = pixels(mm); });
    c.reach(host);
    host.check([budget, hidden](Machine& mm) {
      mm.files.faults.write_budget = budget;
      mm.files.faults.short_writes_hidden = hidden;
    });
    c.open(host);
    host.check([=, &c](Machine& mm) {
      mm.files.faults.write_budget = -1;
      mm.files.faults.short_writes_hidden = false;
      if (budget < 0) {
        *open_screen = pixels(mm);
        *bytes = read_file(c.file);
        return;
      }
      EXPECT_EQ(compare(mm, *open_screen, "full-disk-open"), "same")
          << budget << (hidden ? ", hidden" : "");
      EXPECT_EQ(fs::exists(c.file), budget >= static_cast<long>(bytes->size()))
          << budget << (hidden ? ", hidden" : "");
    });
    c.close(host);
    host.check([=, &c](Machine& mm) {
      EXPECT_EQ(compare(mm, *before, "full-disk-closed"), "same")
          << budget << (hidden ? ", hidden" : "");
      EXPECT_FALSE(fs::exists(c.file));
      EXPECT_EQ(mm.heap.in_use(), 0u);
      EXPECT_EQ(mm.files.open_count(), 1u) << "the main window's file alone";
    });
  };
  pass(-1, false);
  host.check([&](Machine&) {
    ASSERT_GT(bytes->size(), 6u);
    for (bool hidden : {false, true}) {
      for (long n : budgets(*bytes)) pass(n, hidden);
    }
    host.key(kAltX);
  });

  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_TRUE(files().empty()) << files().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, FullDiskInASaveFile, ::testing::ValuesIn(areas()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------

// What someone else has put under a save file's name before the editor starts.
enum class Planted { LinkToAFile, LinkToNothingYet, HardLink, Directory, Fifo };

struct PlantedCase {
  Planted what;
  bool deletable;  // whether the editor's delete of the name works
};
void PrintTo(const PlantedCase& c, std::ostream* os) {
  *os << static_cast<int>(c.what) << (c.deletable ? "" : ", undeletable");
}

class PlantedName : public Sandbox, public ::testing::WithParamInterface<PlantedCase> {};

std::string planted_name(const ::testing::TestParamInfo<PlantedCase>& info) {
  static const char* const what[] = {"LinkToAFile", "LinkToNothingYet", "HardLink", "Directory",
                                     "Fifo"};
  return std::string(what[static_cast<int>(info.param.what)]) +
         (info.param.deletable ? "" : "Undeletable");
}

TEST_P(PlantedName, NothingIsFollowedWrittenThroughOrWaitedOn) {
  const PlantedCase c = GetParam();
  const char* const names[] = {"temp1.$$$", "mfile.$$$", "meffects.$$$", "tempsav.$$$",
                               "tempmsg.$$$"};
  fs::create_directory("elsewhere");
  for (std::string name : names) {
    const std::string target = "elsewhere/" + name;
    switch (c.what) {
      case Planted::LinkToAFile:
        std::ofstream(target) << "keep " << name;
        fs::create_symlink(target, name);
        break;
      case Planted::LinkToNothingYet:
        fs::create_symlink(target, name);
        break;
      case Planted::HardLink:
        std::ofstream(target) << "keep " << name;
        fs::create_hard_link(target, name);
        break;
      case Planted::Directory:
        fs::create_directory(name);
        break;
      case Planted::Fifo:
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        break;
    }
  }
  m.files.faults.fail_delete = !c.deletable;

  Grid g = empty_grid();
  host.click(cx(4), cy(4));
  g[4][4] = 0;
  screen_back(host, "planted-file-menu", [&] { host.key(kAltF).key(kEsc); });
  screen_back(host, "planted-effects-menu", [&] { host.click(60, 33).key(kEsc); });
  screen_back(host, "planted-message", [&] {
    save_as(host, "missing/x");
    host.key(kEnter);
  });
  screen_back(host, "planted-save", [&] { save_as(host, "shape"); });
  file_item(host, 3);

  RunOutcome out;
  stderr_of([&] { out = run_scripted(kervo_main); });
  EXPECT_EQ(out.status, 255);
  EXPECT_EQ(host.steps_left(), 0u);
  EXPECT_EQ(read_file("shape.msh"), exported(g));
  for (std::string name : names) {
    SCOPED_TRACE(name);
    const std::string target = "elsewhere/" + name;
    if (c.what == Planted::LinkToAFile || c.what == Planted::HardLink) {
      EXPECT_EQ(read_file(target), "keep " + name);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    }
    const fs::file_status st = fs::symlink_status(name);
    if (c.what == Planted::Directory) {
      EXPECT_TRUE(fs::is_directory(st)) << "a directory cannot be deleted";
      EXPECT_TRUE(fs::is_empty(name));
    } else if (c.deletable) {
      EXPECT_FALSE(fs::exists(st)) << "the editor's own name, deleted on the way out";
    } else if (c.what == Planted::Fifo) {
      EXPECT_EQ(st.type(), fs::file_type::fifo);
    } else if (c.what == Planted::HardLink) {
      EXPECT_EQ(fs::hard_link_count(name), 2u);
    } else {
      EXPECT_EQ(fs::read_symlink(name), target);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, PlantedName,
                         ::testing::Values(PlantedCase{Planted::LinkToAFile, true},
                                           PlantedCase{Planted::LinkToAFile, false},
                                           PlantedCase{Planted::LinkToNothingYet, true},
                                           PlantedCase{Planted::LinkToNothingYet, false},
                                           PlantedCase{Planted::HardLink, true},
                                           PlantedCase{Planted::HardLink, false},
                                           PlantedCase{Planted::Directory, true},
                                           PlantedCase{Planted::Fifo, true},
                                           PlantedCase{Planted::Fifo, false}),
                         planted_name);

// ---------------------------------------------------------------------------------------------

// What the File menu's save file is made into while the menu waits for input, and what closing
// the menu may then draw: nothing, everything the file held, or a block of one colour at the
// menu's corner, w x h as far as it lies on the screen. The file is changed through its name, so
// the last cases, which put something else in its place, leave the menu's own file untouched.
enum class Drawn { Nothing, All, Block };

struct TamperCase {
  const char* name;
  std::function<void(const std::string& original)> tamper;
  Drawn drawn;
  int w = 0, h = 0, colour = 0;
  const char* stays = nullptr;  // what was planted in the save file's place and must be left
};
void PrintTo(const TamperCase& c, std::ostream* os) {
  *os << c.name;
}

void put(const std::string& bytes) {
  std::ofstream("mfile.$$$", std::ios::binary | std::ios::trunc) << bytes;
}
// The file with its 16-bit field at `at` set to v.
std::string with(std::string f, size_t at, int v) {
  f.replace(at, 2, le16(v));
  return f;
}
std::string garbage(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& ch : s) ch = static_cast<char>(rng());
  return s;
}

// The file as the menu writes it: band count 1, band step 68, one record of 3523 bytes holding
// a 102 x 69 block.
constexpr size_t kCount = 0, kStep = 2, kBytes = 4, kWidth = 6;

class TamperedMenuFile : public Sandbox, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(TamperedMenuFile, ClosingTheMenuDrawsOnlyWhatIsSound) {
  const TamperCase& c = GetParam();
  fs::create_directory("elsewhere");
  host.click(cx(0), cy(0)).click(cx(9), cy(2));
  auto before = std::make_shared<Pixels>(), open = std::make_shared<Pixels>();
  host.check([before](Machine& mm) { *before = pixels(mm); });
  host.key(kAltF);
  host.check([open, &c](Machine& mm) {
    *open = pixels(mm);
    const std::string original = read_file("mfile.$$$");
    ASSERT_EQ(original.size(), 3529u);
    c.tamper(original);
  });
  host.key(kEsc);
  auto after = std::make_shared<Pixels>();
  host.check([=, &c](Machine& mm) {
    Pixels expected = c.drawn == Drawn::All ? *before : *open;
    if (c.drawn == Drawn::Block) {
      for (int y = 39; y < std::min(39 + c.h, kScreenHeight); ++y) {
        for (int x = 8; x < std::min(8 + c.w, kScreenWidth); ++x) {
          expected[static_cast<size_t>(y * kScreenWidth + x)] = static_cast<uint8_t>(c.colour);
        }
      }
    }
    // The File title is drawn back in its normal look whatever the file held.
    for (int y = 26; y <= 40; ++y) {
      for (int x = 6; x <= 34; ++x) {
        const size_t i = static_cast<size_t>(y * kScreenWidth + x);
        expected[i] = (*before)[i];
      }
    }
    EXPECT_EQ(compare(mm, expected, "tampered"), "same");
    EXPECT_EQ(mm.heap.in_use(), 0u);
    EXPECT_EQ(mm.files.open_count(), 1u) << "the main window's file alone";
    EXPECT_EQ(mm.screen.get(cx(0), cy(0)), 0);
    EXPECT_EQ(mm.screen.get(cx(9), cy(2)), 0);
    *after = pixels(mm);
  });
  // The editor goes on as before.
  host.key(kAltF).key(kEsc);
  host.check([after](Machine& mm) { EXPECT_EQ(compare(mm, *after, "after-tampered"), "same"); });
  host.key(kAltX);

  const RunOutcome out = run_scripted(kervo_main);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(host.steps_left(), 0u);
  std::vector<std::string> left{"elsewhere"};
  if (c.stays != nullptr) left.push_back(c.stays);
  EXPECT_EQ(files(), left);
  for (const auto& target : fs::directory_iterator("elsewhere")) {
    EXPECT_EQ(read_file(target.path()).size(), 3529u) << "a link's target is kept";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, TamperedMenuFile,
    ::testing::Values(
        TamperCase{"Emptied", [](const std::string&) { put(""); }, Drawn::Nothing},
        TamperCase{"CutInTheCount", [](const std::string& f) { put(f.substr(0, 1)); },
                   Drawn::Nothing},
        TamperCase{"CutInTheByteCount", [](const std::string& f) { put(f.substr(0, 5)); },
                   Drawn::Nothing},
        TamperCase{"CutInTheBlock", [](const std::string& f) { put(f.substr(0, 1000)); },
                   Drawn::Nothing},
        TamperCase{"OneByteShort", [](const std::string& f) { put(f.substr(0, f.size() - 1)); },
                   Drawn::Nothing},
        TamperCase{"Garbage", [](const std::string& f) { put(garbage(f.size(), 1)); },
                   Drawn::Nothing},
        TamperCase{"GarbageAfterTheCounts",
                   [](const std::string& f) { put(f.substr(0, 6) + garbage(f.size() - 6, 2)); },
                   Drawn::Nothing},
        TamperCase{"ByteCountTooLarge", [](const std::string& f) { put(with(f, kBytes, -1)); },
                   Drawn::Nothing},
        TamperCase{"ByteCountTooSmall", [](const std::string& f) { put(with(f, kBytes, 100)); },
                   Drawn::Nothing},
        TamperCase{"ByteCountZero",
                   [](const std::string& f) { put(with(f, kBytes, 0).substr(0, 6)); },
                   Drawn::Nothing},
        TamperCase{"BlockClaimsAnotherWidth",
                   [](const std::string& f) { put(with(f, kWidth, 103)); }, Drawn::Nothing},
        TamperCase{"NegativeBandCount", [](const std::string& f) { put(with(f, kCount, -1)); },
                   Drawn::Nothing},
        TamperCase{"HugeBandCount", [](const std::string& f) { put(with(f, kCount, 32767)); },
                   Drawn::All},
        TamperCase{"TrailingGarbage", [](const std::string& f) { put(f + garbage(5000, 3)); },
                   Drawn::All},
        TamperCase{"SecondBandBelowTheScreen",
                   [](const std::string& f) {
                     put(with(with(f, kCount, 2), kStep, 30000) + record(1, 1, 3));
                   },
                   Drawn::Nothing},
        TamperCase{"SecondBandAboveTheScreen",
                   [](const std::string& f) {
                     put(with(with(f, kCount, 2), kStep, -100) + record(1, 1, 3));
                   },
                   Drawn::Nothing},
        TamperCase{"BandsClimbingWithStepFFFF",
                   [](const std::string&) { put(climbing_bands()); }, Drawn::Nothing},
        TamperCase{"SoundRowPastTheRightEdgeIsClipped",
                   [](const std::string&) { put(le16(1) + le16(0) + record(640, 1, 3)); },
                   Drawn::Block, 640, 1, 3},
        TamperCase{"SoundSmallBlockThenACutBand",
                   [](const std::string&) {
                     put(le16(2) + le16(5) + record(4, 6, 12) + le16(3523) + "cut");
                   },
                   Drawn::Block, 4, 6, 12},
        TamperCase{"ALinkToASoundFile",
                   [](const std::string& f) {
                     std::ofstream("elsewhere/sound", std::ios::binary) << f;
                     fs::remove("mfile.$$$");
                     fs::create_symlink("elsewhere/sound", "mfile.$$$");
                   },
                   Drawn::All},
        TamperCase{"AFifo",
                   [](const std::string&) {
                     fs::remove("mfile.$$$");
                     ASSERT_EQ(::mkfifo("mfile.$$$", 0600), 0);
                   },
                   Drawn::All},
        TamperCase{"ADirectory",
                   [](const std::string&) {
                     fs::remove("mfile.$$$");
                     fs::create_directory("mfile.$$$");
                   },
                   Drawn::All, 0, 0, 0, "mfile.$$$"},
        TamperCase{"Removed", [](const std::string&) { fs::remove("mfile.$$$"); },
                   Drawn::All}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kervo::test
