// Output and input paths as the kernel and the shell mean them: a symbolic link the kernel would
// not follow is not written through; a name of an open file of the program (/dev/stdout,
// /dev/fd/N) is written into that open file, as the shell set it up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor/shown_name.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

namespace fs = std::filesystem;
using FaultsPaths = kervo::test::Sandbox;
using kervo::test::read_file;

constexpr uid_t kNobody = 65534;

// A link in a sticky world-writable folder (as /tmp is) is followed only when it belongs to the
// user who writes or to the folder's owner, as for `echo x > link`; otherwise the write is
// refused with the kernel's own error and the file the link leads to keeps its bytes.
TEST_F(FaultsPaths, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant another user's link";
  if (!kervo::test::kernel_protects_links()) GTEST_SKIP() << "fs.protected_symlinks is off";
  const struct {
    const char* name;
    uid_t link_owner, folder_owner;
    bool followed;
  } cases[] = {
      {"another user's link", kNobody, 0, false},
      {"the user's own link", 0, 0, true},
      {"the folder owner's link", kNobody, kNobody, true},
  };
  for (const auto& c : cases) {
    fs::create_directory("sticky");
    ASSERT_EQ(::chown("sticky", c.folder_owner, c.folder_owner), 0);
    fs::permissions("sticky", static_cast<fs::perms>(01777));
    write_file("victim.inc", "older");
    fs::permissions("victim.inc", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(fs::absolute("victim.inc"), "sticky/kv.inc");
    ASSERT_EQ(::lchown("sticky/kv.inc", c.link_owner, c.link_owner), 0);

    const Ran r = run_msh({"export", arrow_path(), "--format", "nasm", "-o", "sticky/kv.inc"});
    if (c.followed) {
      EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
      EXPECT_NE(read_file("victim.inc"), "older") << c.name;
    } else {
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_EQ(r.err, "kervo-msh: sticky/kv.inc: cannot write: Permission denied\n") << c.name;
      EXPECT_EQ(read_file("victim.inc"), "older") << c.name;
    }
    EXPECT_TRUE(fs::is_symlink("sticky/kv.inc")) << c.name;
    EXPECT_EQ(files(), (std::vector<std::string>{"sticky", "victim.inc"})) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator("sticky"), fs::directory_iterator()), 1)
        << c.name << ": no temporary file left";
    fs::remove_all("sticky");
  }
  // Nor when the link leads to an open file of the program.
  fs::create_directory("sticky");
  fs::permissions("sticky", static_cast<fs::perms>(01777));
  fs::create_symlink("/dev/stdout", "sticky/out.inc");
  ASSERT_EQ(::lchown("sticky/out.inc", kNobody, kNobody), 0);
  const Ran r = run_msh({"export", arrow_path(), "--format", "nasm", "-o", "sticky/out.inc"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kervo-msh: sticky/out.inc: cannot write: Permission denied\n");
}

// Everything fd holds or passes on, from its start for a file.
std::string read_all(int fd, bool from_start) {
  std::string got;
  char buf[4096];
  for (;;) {
    const ssize_t n = from_start ? ::pread(fd, buf, sizeof buf, static_cast<off_t>(got.size()))
                                 : ::read(fd, buf, sizeof buf);
    if (n <= 0) return got;
    got.append(buf, static_cast<size_t>(n));
  }
}

// What a shell user expects of -o /dev/stdout or -o /dev/fd/3: `>> log` keeps the log's lines,
// `{ echo HEADER; kervo-msh ...; echo FOOTER; } > f` keeps both lines, a pipe takes the bytes, and
// a descriptor whose file was deleted gets them, no new file made. So for every name the kernel
// gives a descriptor (/proc/thread-self/fd/N too), directly or through a link.
TEST_F(FaultsPaths, AnOpenFileOfTheProgramIsWrittenWhereItStands) {
  struct Way {
    const char* name;
    // The descriptor the run is given, and one to read back from (or -1).
    std::function<std::pair<int, int>()> open;
    // After the run: what the file or pipe holds; the given descriptor is closed here.
    std::function<std::string(int given, int back)> after;
    std::function<std::string(const std::string& bytes)> want;
  };
  const Way ways[] = {
      {"an append to a log",
       [] {
         write_file("log.txt", "old line\n");
         return std::pair{::open("log.txt", O_WRONLY | O_APPEND), -1};
       },
       [](int given, int) {
         ::close(given);
         return read_file("log.txt");
       },
       [](const std::string& bytes) { return "old line\n" + bytes; }},
      {"a group's output",
       [] {
         const int fd = ::open("c.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
         EXPECT_EQ(::write(fd, "HEADER\n", 7), 7);
         return std::pair{fd, -1};
       },
       [](int given, int) {
         EXPECT_EQ(::write(given, "FOOTER\n", 7), 7);
         ::close(given);
         return read_file("c.txt");
       },
       [](const std::string& bytes) { return "HEADER\n" + bytes + "FOOTER\n"; }},
      {"a pipe",
       [] {
         int ends[2];
         EXPECT_EQ(::pipe(ends), 0);
         return std::pair{ends[1], ends[0]};
       },
       [](int given, int back) {
         ::close(given);
         const std::string got = read_all(back, false);
         ::close(back);
         return got;
       },
       [](const std::string& bytes) { return bytes; }},
      {"a deleted file",
       [] {
         const int fd = ::open("gone.txt", O_RDWR | O_CREAT | O_TRUNC, 0644);
         ::unlink("gone.txt");
         return std::pair{fd, fd};
       },
       [](int given, int) {
         const std::string got = read_all(given, true);
         ::close(given);
         return got;
       },
       [](const std::string& bytes) { return bytes; }},
  };
  fs::create_symlink("/proc/thread-self/fd/3", "fd3");
  // What -o - writes, which is what -o FILE writes (msh_stdout_test.cpp); the X bitmap pair
  // both, pointer then mask.
  for (const char* format : {"nasm", "xcursor", "xbm"}) {
    const Ran ref = run_msh({"export", arrow_path(), "--format", format, "-o", "-"});
    ASSERT_EQ(ref.status, 0);
    const std::string& bytes = ref.out;
    for (const auto& [name, fd] :
         {std::pair{"/dev/stdout", 1}, std::pair{"/dev/fd/3", 3}, std::pair{"/proc/self/fd/3", 3},
          std::pair{"/proc/thread-self/fd/3", 3}, std::pair{"fd3", 3}}) {
      for (const Way& w : ways) {
        const std::string what = std::string(format) + " to " + name + ", " + w.name;
        const auto [given, back] = w.open();
        ASSERT_GE(given, 0) << what;
        const auto prepare = [to = fd, from = given] {
          ::dup2(from, to);
          if (from != to) ::close(from);
        };
        EXPECT_EQ(run_msh_apart(prepare, {"export", arrow_path(), "--format", format, "-o", name}),
                  0)
            << what;
        EXPECT_TRUE(w.after(given, back) == w.want(bytes)) << what;
        fs::remove("log.txt");
        fs::remove("c.txt");
        EXPECT_EQ(files(), std::vector<std::string>{"fd3"}) << what << ": no other file made";
      }
    }
  }
}

// The X bitmap pair is replaced as one: when the mask cannot be written (its name is a folder, or
// too long for the file system), the pointer's older file stays as well, and nothing is left.
TEST_F(FaultsPaths, TheXbmPairIsReplacedWholeOrNotAtAll) {
  const std::string long_stem(251, 'p');  // with ".xbm" the longest name; the mask's is longer
  const struct {
    std::string pointer, mask, reason;
  } cases[] = {
      {"arrow.xbm", "arrow_mask.xbm", "Is a directory"},
      {long_stem + ".xbm", long_stem + "_mask.xbm", "File name too long"},
  };
  for (const auto& c : cases) {
    write_file(c.pointer, "older");
    if (c.reason == "Is a directory") fs::create_directory(c.mask);
    const Ran r = run_msh({"export", arrow_path(), "--format", "xbm", "-o", c.pointer});
    EXPECT_EQ(r.status, 1) << c.reason;
    EXPECT_TRUE(r.err.ends_with("kervo-msh: " + c.mask + ": cannot write: " + c.reason + "\n"))
        << r.err;
    EXPECT_EQ(read_file(c.pointer), "older") << c.reason;
    EXPECT_EQ(files().size(), c.reason == "Is a directory" ? 2u : 1u) << "no temporary file left";
    if (c.reason == "Is a directory") fs::remove(c.mask);
    fs::remove(c.pointer);
  }
}

// Names with control characters or bytes that are not UTF-8 are shown quoted as ls shows them
// (these are ls --quoting-style=shell-escape's own forms); any other name as it is.
TEST(ShownName, EscapesWhatATerminalWouldActOnAsLsDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"arrow.msh", "arrow.msh"},
      {"my arrow.msh", "my arrow.msh"},
      {"caf\xc3\xa9.msh", "caf\xc3\xa9.msh"},
      {"a\033[31mb", "'a'$'\\033''[31mb'"},
      {"x\ny", "'x'$'\\n''y'"},
      {"\033z", "''$'\\033''z'"},
      {"x\n", "'x'$'\\n'"},
      {"e\377f", "'e'$'\\377''f'"},
      {"it's\ngo", "'it'\\''s'$'\\n''go'"},
      {"caf\xc3\xa9\tx", "'caf\xc3\xa9'$'\\t''x'"},
      {"a\033\nb", "'a'$'\\033\\n''b'"},
      {"c1\xc2\x85", "'c1'$'\\302\\205'"},
      {"cut\xc3", "'cut'$'\\303'"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(editor::shown_name(name), shown);
}

// A name in a message cannot colour the terminal or fake a line: every message is one line.
TEST_F(FaultsPaths, ANameWithEscapeAndNewlineStaysOnItsLine) {
  const std::string sly = "\033[31mred.msh";
  const std::string faking = "broken.msh\nfake.msh: ok";
  write_file(sly, read_file(arrow_path()));
  write_file(faking, "not a pointer");
  const Ran check = run_msh({"check", sly, faking});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "''$'\\033''[31mred.msh': ok\n");
  EXPECT_TRUE(check.err.starts_with("kervo-msh: 'broken.msh'$'\\n''fake.msh: ok':1:14: "))
      << check.err;
  const Ran runs[] = {
      check,
      run_msh({"import", faking, "-o", "out.msh"}),
      run_msh({"import", "gone\033[2J.png", "-o", "out.msh"}),
      run_msh({"export", arrow_path(), "--format", "nasm", "-o", "no/such\nfolder.inc"}),
      run_msh({"export", sly, "--format", "xbm", "-o", "arrow.xbm"}),
  };
  // Every line of standard error is a message of its own.
  for (const Ran& r : runs) {
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find('\033'), std::string::npos) << r.err;
    EXPECT_FALSE(r.err.empty());
    for (size_t at = 0; at < r.err.size(); at = r.err.find('\n', at) + 1) {
      EXPECT_EQ(r.err.compare(at, 11, "kervo-msh: "), 0) << r.err;
    }
  }
}

}  // namespace
}  // namespace kervo::msh::test
