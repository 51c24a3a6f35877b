#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/pc/screenshot.h"
#include "tests/docs/docs.h"
#include "tests/keys.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

class TryDocs : public Sandbox {};

// kervo-msh try with the gallery's hand, the mouse where the hand spans bands 9 and 10: the
// test screen as the page's Try it shows it too, pixel for pixel (the page test compares them).
TEST_F(TryDocs, TheTestScreen) {
  std::filesystem::copy_file(std::string(KERVO_SOURCE_DIR) + "/data/pointers/hand.msh", "hand.msh");
  host.move(395, 120);
  host.check([](Machine& pc) { write_doc(screenshot(pc), "try-hand.png"); });
  host.key(kEsc);
  const msh::test::Ran r = msh::test::run_msh(
      {"try", "hand.msh", "--hotspot", "5,0"}, [this](const msh::WindowSession& session) {
        return run_scripted([&] { return session(host); }).status;
      });
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace kervo::test
