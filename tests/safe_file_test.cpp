#include "platform/desktop/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/fallocate_hook.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using SafeFile = Sandbox;
namespace fs = std::filesystem;

bool replace_with(const std::string& path, const std::string& bytes, std::string* reason) {
  return replace_file(
      path, [&](const std::string& temp, std::string* why) { return write_to(temp, bytes, why); },
      reason);
}

// A pipe or a device, named or behind a link, takes the bytes as a shell's `> path` gives them,
// and stays what it was, never renamed away; a socket is refused as opening it is.
TEST_F(SafeFile, WhatIsNoRegularFileTakesTheBytesWhereItStands) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  fs::create_symlink("pipe", "to-pipe");
  for (const std::string path : {"pipe", "to-pipe"}) {
    std::string got;
    std::thread reader([&got] {
      const int fd = ::open("pipe", O_RDONLY);
      char buf[64];
      for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, n);
      ::close(fd);
    });
    std::string reason;
    EXPECT_TRUE(replace_with(path, "bytes", &reason)) << path << ": " << reason;
    reader.join();
    EXPECT_EQ(got, "bytes") << path;
  }
  std::string reason;
  EXPECT_TRUE(replace_with("/dev/null", "bytes", &reason)) << reason;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_FALSE(replace_with("socket", "bytes", &reason));
  EXPECT_EQ(reason, "No such device or address");
  ::close(s);
  EXPECT_EQ(fs::symlink_status("pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink("to-pipe"));
  EXPECT_EQ(fs::symlink_status("socket").type(), fs::file_type::socket);
  EXPECT_EQ(files(), (std::vector<std::string>{"pipe", "socket", "to-pipe"}))
      << "no temporary file left";
}

// Mounts a disk of four pages at "small"; why it could not, or "".
std::string mount_small_disk() {
  if (::geteuid() != 0) return "only root can mount the small disk";
  fs::create_directory("small");
  if (::mount("tmpfs", "small", "tmpfs", 0, "size=16k") != 0) {
    return std::string("no tmpfs: ") + std::strerror(errno);
  }
  return "";
}

// A file with other hard links is written in place. On a disk without room for its new bytes
// it keeps its old ones under both names, whether or not the file system can reserve room; with
// room enough it takes the new ones under both.
TEST_F(SafeFile, AFullDiskLeavesAFileWrittenInPlaceAsItWas) {
  if (const std::string why = mount_small_disk(); !why.empty()) GTEST_SKIP() << why;
  const std::string old_bytes(4096, 'o');
  for (const bool reserves : {true, false}) {
    for (const size_t size : {size_t{12288}, size_t{8192}}) {
      const std::string what = std::string(reserves ? "reserving" : "not reserving") + ", " +
                               std::to_string(size) + " bytes";
      { std::ofstream("small/p", std::ios::binary) << old_bytes; }
      fs::remove("small/q");
      fs::create_hard_link("small/p", "small/q");
      // One page of the four left free.
      std::ofstream("small/filler", std::ios::binary) << std::string(8192, 'f');
      fallocate_error = reserves ? 0 : EOPNOTSUPP;
      std::string reason;
      const bool fits = size == 8192;
      EXPECT_EQ(replace_with("small/p", std::string(size, 'n'), &reason), fits) << what;
      fallocate_error = 0;
      const std::string now = fits ? std::string(size, 'n') : old_bytes;
      EXPECT_TRUE(read_file("small/p") == now) << what;
      EXPECT_TRUE(read_file("small/q") == now) << what;
      EXPECT_EQ(reason, fits ? "" : "No space left on device") << what;
    }
  }
  ::umount("small");
}

FileToReplace filled_with(const std::string& path, const std::string& bytes) {
  return {path, [bytes](const std::string& temp, std::string* why) {
            return write_to(temp, bytes, why);
          }};
}

// A set whose file written in place has no room on the disk: that room is taken while the set is
// made ready, so the new file beside it is never put in place, whether it is new or replaces an
// older one, and nothing is left.
TEST_F(SafeFile, NoFileOfASetIsReplacedWhenAnotherHasNoRoom) {
  for (const bool older : {false, true}) {
    std::ofstream("q") << "older q";
    fs::create_hard_link("q", "q2");
    if (older) std::ofstream("p") << "older p";
    fallocate_error = ENOSPC;
    size_t failed = 9;
    std::string reason;
    EXPECT_FALSE(
        replace_files({filled_with("p", "new p"), filled_with("q", "new q")}, &failed, &reason));
    fallocate_error = 0;
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(reason, "No space left on device");
    EXPECT_EQ(fs::exists("p") ? read_file("p") : "(none)", older ? "older p" : "(none)");
    EXPECT_EQ(read_file("q"), "older q");
    EXPECT_EQ(files(), older ? (std::vector<std::string>{"p", "q", "q2"})
                             : (std::vector<std::string>{"q", "q2"}));
    fs::remove("p");
    fs::remove("q");
    fs::remove("q2");
  }
}

// The same on a disk with one page free, whether or not the file system can reserve room: a new
// file that takes the page is not put in place when the file written in place beside it then has
// none to grow into; with the room for both, both are replaced.
TEST_F(SafeFile, OnAFullDiskASetIsReplacedWholeOrNotAtAll) {
  if (const std::string why = mount_small_disk(); !why.empty()) GTEST_SKIP() << why;
  const std::string old_bytes(4096, 'o'), grown(8192, 'n');
  for (const bool reserves : {true, false}) {
    for (const size_t new_size : {size_t{4096}, size_t{0}}) {
      const std::string what = std::string(reserves ? "reserving" : "not reserving") + ", " +
                               std::to_string(new_size) + " new bytes";
      { std::ofstream("small/q", std::ios::binary) << old_bytes; }
      fs::create_hard_link("small/q", "small/q2");
      std::ofstream("small/filler", std::ios::binary) << std::string(8192, 'f');
      fallocate_error = reserves ? 0 : EOPNOTSUPP;
      size_t failed = 9;
      std::string reason;
      const bool fits = new_size == 0;
      EXPECT_EQ(replace_files({filled_with("small/p", std::string(new_size, 'n')),
                               filled_with("small/q", grown)},
                              &failed, &reason),
                fits)
          << what;
      fallocate_error = 0;
      EXPECT_EQ(fs::exists("small/p"), fits) << what;
      EXPECT_TRUE(read_file("small/q2") == (fits ? grown : old_bytes)) << what;
      EXPECT_EQ(reason, fits ? "" : "No space left on device") << what;
      EXPECT_EQ(std::distance(fs::directory_iterator("small"), fs::directory_iterator()),
                fits ? 4 : 3)
          << what << ": no temporary file left";
      for (const char* f : {"small/p", "small/q", "small/q2", "small/filler"}) fs::remove(f);
    }
  }
  ::umount("small");
}

// The new bytes of a file written in place are read back from the filled temporary file; a
// failed read is a failed write, and the file keeps its old bytes.
TEST_F(SafeFile, AFailedReadOfTheNewBytesChangesNothing) {
  std::ofstream("a") << "older";
  fs::create_hard_link("a", "b");
  std::string reason;
  EXPECT_FALSE(replace_file(
      "a",
      [](const std::string& temp, std::string* why) {
        return write_to(temp, "newer", why) && ::unlink(temp.c_str()) == 0;
      },
      &reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_EQ(read_file("a"), "older");
  EXPECT_EQ(read_file("b"), "older");
}

}  // namespace
}  // namespace kervo::test
