// Output and input paths as the kernel and the shell mean them: a symbolic link the kernel would
// not follow is not written through.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
}

}  // namespace
}  // namespace kervo::msh::test
