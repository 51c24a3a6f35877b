#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/pc/bios_keys.h"
#include "platform/pc/host.h"
#include "platform/pc/keyboard_bios.h"

namespace kervo {

// The tests' host: a queue of steps, one taken at each poll of the keyboard, the buttons or the
// clock; a clock that moves only when told to (or through delay). When the steps are used up
// while the program waits for input, the run ends and control goes back to the test.
class ScriptedHost : public Host {
 public:
  // Thrown out of the program when the script has nothing more to give.
  struct ScriptEnd {};
  // Thrown out of the program when it ends the process.
  struct ProcessExit {
    int status;
  };

  ScriptedHost& key(uint8_t ch, uint8_t scan);
  ScriptedHost& key(KeyStroke k) { return key(k.ch, k.scan); }
  // A key pressed with a modifier, taken as the keyboard BIOS takes it: one it does not report
  // never arrives, and a keypad digit under Alt joins an Alt+number entry.
  ScriptedHost& key(PcKey pc, Modifier mod);
  // Alt let go, which types the character of an Alt+number entry.
  ScriptedHost& alt_released();
  // Printable text as a US keyboard types it, each character with its key's scan code.
  ScriptedHost& type(const std::string& text);
  // When the hand on the mouse acts. A press or release as a rule while the program polls the
  // buttons: it polls them flat out whenever it waits for a click, so that is when a click
  // lands; a move at the next poll of anything. Anytime: at the next poll of anything, even of
  // only the keyboard or the clock, or during a delay.
  enum class When { Polled, Anytime };
  ScriptedHost& move(int x, int y, When when = When::Polled);
  ScriptedHost& press(int mask, When when = When::Polled);
  ScriptedHost& release(When when = When::Polled);
  // Press and release the buttons in mask at (x, y).
  ScriptedHost& click(int x, int y, int mask = 1, When when = When::Polled);
  ScriptedHost& advance_ms(uint64_t ms);
  ScriptedHost& advance_ticks(uint32_t ticks);
  // Runs when the program next polls with all earlier input taken.
  ScriptedHost& check(std::function<void(Machine&)> fn);
  // The window is closed by the user.
  ScriptedHost& close_window();
  // The keys, moves, presses and releases that `steps` adds, delivered in order at one poll, as
  // the desktop hands over at once everything that came since its last look.
  ScriptedHost& together(const std::function<void(ScriptedHost&)>& steps);

  size_t steps_left() const { return steps_.size(); }
  uint64_t now_us() const { return now_us_; }
  int screens_opened = 0;
  int screens_closed = 0;
  int beeps = 0;

  void poll(Machine&, PollKind) override;
  uint64_t microseconds() override { return now_us_; }
  void sleep(Machine&, unsigned ms) override;
  void open_screen(Machine&) override { ++screens_opened; }
  void close_screen(Machine&) override { ++screens_closed; }
  void beep() override { ++beeps; }
  [[noreturn]] void end_process(Machine&, int status) override;

 private:
  // What a step waits for besides its turn.
  enum class Gate { Nothing, EarlierInputTaken, ButtonsPolled, Anytime };
  struct Step {
    std::function<void(Machine&)> fn;
    Gate gate;
  };
  ScriptedHost& step(std::function<void(Machine&)> fn, Gate gate = Gate::Nothing);
  static Gate button_gate(When when) {
    return when == When::Anytime ? Gate::Anytime : Gate::ButtonsPolled;
  }
  static bool input_queued(const Machine& m);
  static bool ready(Gate gate, const Machine& m);
  std::deque<Step> steps_;
  uint64_t now_us_ = 0;
  int x_ = 0, y_ = 0, buttons_ = 0;
  uint64_t idle_polls_ = 0;
};

// What became of a run of the program on a scripted host.
struct RunOutcome {
  bool exited = false;  // the program ended the process (or returned)
  int status = 0;
};

// Runs program (the editor's entry point or any piece of it) until it ends or the script ends.
RunOutcome run_scripted(const std::function<int()>& program);

}  // namespace kervo
