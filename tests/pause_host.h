#pragma once

#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/pc/machine.h"
#include "tests/support.h"

namespace kervo::test {

// A scripted host that keeps a copy of the screen whenever the program pauses.
class PauseHost : public ScriptedHost {
 public:
  struct Pause {
    unsigned ms;
    Pixels screen;
    int hide_counter;
  };
  void sleep(Machine& m, unsigned ms) override {
    pauses.push_back({ms, pixels(m), m.mouse.hide_counter()});
    ScriptedHost::sleep(m, ms);
  }
  std::vector<Pause> pauses;
};

// A fresh PC as Pc starts it, on a host that sees the screen during pauses.
class PcWithPauses : public ::testing::Test {
 protected:
  PcWithPauses() { start_pc(); }
  PauseHost host;
  Machine m{host};
};

}  // namespace kervo::test
