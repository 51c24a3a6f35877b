#include "platform/host/scripted_host.h"

#include <stdexcept>

#include "platform/bios_keys.h"
#include "platform/machine.h"

namespace kervo {

ScriptedHost& ScriptedHost::step(std::function<void(Machine&)> fn, bool waits_for_input_taken) {
  steps_.push_back({std::move(fn), waits_for_input_taken});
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

ScriptedHost& ScriptedHost::move(int x, int y) {
  return step([=, this](Machine& m) {
    x_ = x;
    y_ = y;
    m.mouse.host_move(x, y);
  });
}

ScriptedHost& ScriptedHost::press(int mask) {
  return step([=, this](Machine& m) {
    buttons_ |= mask;
    m.mouse.host_buttons(buttons_, x_, y_);
  });
}

ScriptedHost& ScriptedHost::release() {
  return step([this](Machine& m) {
    buttons_ = 0;
    m.mouse.host_buttons(0, x_, y_);
  });
}

ScriptedHost& ScriptedHost::click(int x, int y, int mask) {
  return move(x, y).press(mask).release();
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
  return step(std::move(fn), true);
}

ScriptedHost& ScriptedHost::close_window() {
  return step([](Machine& m) { m.end_from_outside(); });
}

void ScriptedHost::poll(Machine& m, PollKind) {
  // Steps keep their order: none is taken while an earlier button change waits to be seen, and a
  // check also waits for earlier keys to be read.
  const bool mouse_busy = m.mouse.has_pending() || m.mouse.settling();
  if (!steps_.empty() && !mouse_busy &&
      !(steps_.front().waits_for_input_taken && input_queued(m))) {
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
    throw std::runtime_error(
        "the program polls without taking its input: " + std::to_string(m.keyboard.waiting()) +
        " keys waiting, buttons " + std::to_string(m.mouse.buttons()) + ", mouse events " +
        (m.mouse.has_pending() ? "queued" : "none") + ", " + std::to_string(steps_.size()) +
        " steps left");
  }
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
