#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support.h"

namespace kervo::test {
namespace {

using SafeFile = Sandbox;
namespace fs = std::filesystem;

// A pipe or a socket (or a device: not made here, since a replace that went wrong would take a
// real one away), named or behind a link, is refused and left as it was, never renamed away.
TEST_F(SafeFile, RefusesWhatIsNoRegularFile) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  fs::create_symlink("pipe", "to-pipe");
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const std::string path : {"pipe", "to-pipe", "socket"}) {
    std::string reason;
    EXPECT_FALSE(replace_file(
        path,
        [](const std::string& temp, std::string* why) { return write_to(temp, "bytes", why); },
        &reason))
        << path;
    EXPECT_EQ(reason, "not a regular file") << path;
  }
  ::close(s);
  EXPECT_EQ(fs::symlink_status("pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink("to-pipe"));
  EXPECT_EQ(fs::symlink_status("socket").type(), fs::file_type::socket);
  EXPECT_EQ(files(), (std::vector<std::string>{"pipe", "socket", "to-pipe"}))
      << "no temporary file left";
}

}  // namespace
}  // namespace kervo::test
