#include "platform/pc/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "host/scripted/scripted_host.h"
#include "platform/graphics.h"

namespace kervo {
namespace {

// Three machines made in turn and ended in every order: the current one is always the newest
// that still exists, and the free functions draw on it (an outer machine keeps working when a
// nested one ends).
TEST(Machine, TheNewestMachineStillThereIsCurrentWhateverOrderTheyEndIn) {
  std::array<int, 3> order{0, 1, 2};
  do {
    SCOPED_TRACE(testing::Message() << "ended in the order " << order[0] << order[1] << order[2]);
    ScriptedHost host;
    std::array<std::unique_ptr<Machine>, 3> pcs;
    for (auto& pc : pcs) pc = std::make_unique<Machine>(host);
    for (int ended = 0; ended < 2; ++ended) {
      pcs[static_cast<size_t>(order[static_cast<size_t>(ended)])].reset();
      const auto newest =
          std::find_if(pcs.rbegin(), pcs.rend(), [](const auto& pc) { return pc != nullptr; });
      ASSERT_NE(newest, pcs.rend());
      EXPECT_EQ(&machine(), newest->get());
      setfillstyle(SOLID_FILL, 9 + ended);
      bar(3, 4, 3, 4);
      EXPECT_EQ((*newest)->screen.get(3, 4), 9 + ended);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace kervo
