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

// A file with other hard links is written in place. On a disk without room for its new bytes
// it keeps its old ones under both names, whether or not the file system can reserve room; with
// room enough it takes the new ones under both.
TEST_F(SafeFile, AFullDiskLeavesAFileWrittenInPlaceAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can mount the small disk";
  fs::create_directory("small");
  if (::mount("tmpfs", "small", "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "no tmpfs: " << std::strerror(errno);
  }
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
