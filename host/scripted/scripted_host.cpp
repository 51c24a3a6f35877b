#include "host/scripted/scripted_host.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "platform/pc/bios_keys.h"
#include "platform/pc/machine.h"

namespace kervo {

ScriptedHost& ScriptedHost::step(std::function<void(Machine&)> fn, Gate gate) {
  steps_.push_back({std::move(fn), gate});
  return *this;
}

bool ScriptedHost::input_queued(const Machine& m) {
  return m.mouse.has_pending() || m.mouse.settling() || m.keyboard.waiting() > 0 ||
         m.keyboard.console_has_pending();
}

ScriptedHost& ScriptedHost::key(uint8_t ch, uint8_t scan) {
  return step([=](Machine& m) { m.keyboard.host_type({ch, scan}); });
}

ScriptedHost& ScriptedHost::key(PcKey pc, Modifier mod) {
  return step([=](Machine& m) { m.keyboard.host_press(pc, mod); });
}

ScriptedHost& ScriptedHost::alt_released() {
  return step([](Machine& m) { m.keyboard.host_alt_released(); });
}

ScriptedHost& ScriptedHost::type(const std::string& text) {
  for (char c : text) {
    auto k = bios_key_for_char(static_cast<unsigned char>(c));
    if (!k) throw std::invalid_argument("no US key types this character");
    key(*k);
  }
  return *this;
}

ScriptedHost& ScriptedHost::move(int x, int y, When when) {
  return step(
      [=, this](Machine& m) {
        x_ = x;
        y_ = y;
        m.mouse.host_move(x, y);
      },
      when == When::Anytime ? Gate::Anytime : Gate::Nothing);
}

ScriptedHost& ScriptedHost::press(int mask, When when) {
  return step(
      [=, this](Machine& m) {
        buttons_ |= mask;
        m.mouse.host_buttons(buttons_, x_, y_);
      },
      button_gate(when));
}

ScriptedHost& ScriptedHost::release(When when) {
  return step(
      [this](Machine& m) {
        buttons_ = 0;
        m.mouse.host_buttons(0, x_, y_);
      },
      button_gate(when));
}

ScriptedHost& ScriptedHost::click(int x, int y, int mask, When when) {
  return move(x, y, when).press(mask, when).release(when);
}

ScriptedHost& ScriptedHost::advance_ms(uint64_t ms) {
  return step([=, this](Machine&) { now_us_ += ms * 1000; });
}

ScriptedHost& ScriptedHost::advance_ticks(uint32_t ticks) {
  // The time at which the tick count has grown by exactly `ticks` from now.
  return step([=, this](Machine& m) {
    const uint32_t target = m.ticks() + ticks;
    while (m.ticks() < target) now_us_ += 1000;
  });
}

ScriptedHost& ScriptedHost::check(std::function<void(Machine&)> fn) {
  return step(std::move(fn), Gate::EarlierInputTaken);
}

ScriptedHost& ScriptedHost::close_window() {
  return step([](Machine& m) { m.end_from_outside(); });
}

ScriptedHost& ScriptedHost::together(const std::function<void(ScriptedHost&)>& steps) {
  const auto first = static_cast<std::ptrdiff_t>(steps_.size());
  steps(*this);
  std::vector<std::function<void(Machine&)>> fns;
  for (auto it = steps_.begin() + first; it != steps_.end(); ++it) fns.push_back(std::move(it->fn));
  steps_.erase(steps_.begin() + first, steps_.end());
  return step([fns = std::move(fns)](Machine& m) {
    for (const auto& fn : fns) fn(m);
  });
}

void ScriptedHost::poll(Machine& m, PollKind) {
  // Steps keep their order: none is taken while an earlier button change waits to be seen, a
  // check also waits for earlier keys to be read, and a button step for the program to poll the
  // buttons.
  const bool mouse_busy = m.mouse.has_pending() || m.mouse.settling();
  if (!steps_.empty() && !mouse_busy && ready(steps_.front().gate, m)) {
    idle_polls_ = 0;
    auto fn = std::move(steps_.front().fn);
    steps_.pop_front();
    fn(m);
    return;
  }
  // Out of steps: the program is waiting for input unless something it will read is still
  // queued. A held button with nothing queued can only wait for its release.
  const bool mouse_queued = m.mouse.has_pending() || m.mouse.settling();
  const bool keys_queued = m.keyboard.waiting() > 0 || m.keyboard.console_has_pending();
  if (steps_.empty() && !mouse_queued && (!keys_queued || m.mouse.buttons() != 0)) {
    throw ScriptEnd{};
  }
  if (++idle_polls_ > 10'000'000) {
    const bool button_step_waits =
        !steps_.empty() && steps_.front().gate == Gate::ButtonsPolled && !m.mouse.watching();
    throw std::runtime_error(
        "the program polls without taking its input: " + std::to_string(m.keyboard.waiting()) +
        " keys waiting, buttons " + std::to_string(m.mouse.buttons()) + ", mouse events " +
        (m.mouse.has_pending() ? "queued" : "none") + ", " + std::to_string(steps_.size()) +
        " steps left" +
        (button_step_waits ? ", the next a button step waiting for a poll of the buttons" : ""));
  }
}

bool ScriptedHost::ready(Gate gate, const Machine& m) {
  switch (gate) {
    case Gate::EarlierInputTaken:
      return !input_queued(m);
    case Gate::ButtonsPolled:
      return m.mouse.watching();
    case Gate::Nothing:
    case Gate::Anytime:
      break;
  }
  return true;
}

// The hand on the mouse does not wait for the program: what it does at any moment it does
// during the delay too.
void ScriptedHost::sleep(Machine& m, unsigned ms) {
  while (!steps_.empty() && steps_.front().gate == Gate::Anytime) {
    auto fn = std::move(steps_.front().fn);
    steps_.pop_front();
    fn(m);
  }
  now_us_ += uint64_t{ms} * 1000;
}

void ScriptedHost::end_process(Machine&, int status) {
  throw ProcessExit{status};
}

RunOutcome run_scripted(const std::function<int()>& program) {
  try {
    int status = program();
    return {true, status};
  } catch (const ScriptedHost::ProcessExit& e) {
    return {true, e.status};
  } catch (const ScriptedHost::ScriptEnd&) {
    return {false, 0};
  }
}

}  // namespace kervo
