// A long session: tens of thousands of save files written and read back. DOS handles must stay
// small (the toolkit keeps them in 16 bits) and no descriptor may be left open.

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/gui.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/editor_script.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

size_t descriptors() {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

using FaultsSession = Pc;

TEST_F(FaultsSession, HandlesAreTheLowestFreeAsDosGivesThem) {
  const int a = dos_create("a.$$$"), b = dos_create("b.$$$"), c = dos_create("c.$$$");
  EXPECT_EQ(a, 5) << "0 to 4 are the standard devices";
  EXPECT_EQ(b, 6);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(dos_close(b), 0);
  EXPECT_EQ(dos_open("a.$$$"), 6) << "the freed handle comes back first";
  EXPECT_EQ(dos_open("b.$$$"), 8);
  EXPECT_EQ(dos_close(a), 0);
  EXPECT_EQ(dos_create("d.$$$"), 5);
  EXPECT_EQ(m.files.open_count(), 4u);
}

TEST_F(FaultsSession, TensOfThousandsOfSaveFilesLaterTheFilesStillWork) {
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) m.screen.set(x, y, (x * 7 + y) & 15);
  }
  const Pixels before = pixels(m);
  const size_t fds = descriptors();
  // Each round takes two handles, so this is well past what 16 bits can count.
  for (int i = 0; i < 17000; ++i) {
    areasave under;
    under.save("long.$$$", 10, 10, 12, 12);
    ASSERT_TRUE(std::filesystem::exists("long.$$$")) << "round " << i << " was kept in memory";
    setfillstyle(SOLID_FILL, i & 15);
    bar(10, 10, 12, 12);
    under.restore("long.$$$", 10, 10);
    ASSERT_EQ(handle, 5) << "round " << i << ": handles stay small";
  }
  EXPECT_EQ(compare(m, before, "long-session"), "same");
  EXPECT_EQ(m.bells, 0);
  EXPECT_EQ(m.files.open_count(), 0u);
  EXPECT_EQ(descriptors(), fds);
  EXPECT_TRUE(files().empty());
}

}  // namespace
}  // namespace kervo::test
