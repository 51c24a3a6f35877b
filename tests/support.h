#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/desktop/png.h"
#include "platform/pc/framebuffer.h"
#include "platform/pc/machine.h"

namespace kervo::test {

// A fresh PC on a scripted host, in a fresh empty current directory.
class Sandbox : public ::testing::Test {
 protected:
  Sandbox();
  ~Sandbox() override;

  ScriptedHost host;
  Machine m{host};

  // Runs program on the script given so far.
  RunOutcome run(const std::function<void()>& program);
  // The names in the directory, sorted.
  std::vector<std::string> files() const;

  std::filesystem::path dir;

 private:
  std::filesystem::path old_dir_;
};

// Graphics mode with the toolkit palette and a reset mouse whose pointer is shown.
void start_pc();

// The same as Sandbox, started so.
class Pc : public Sandbox {
 protected:
  Pc() { start_pc(); }
};

// Polls that change nothing: enough of them after a key or a clock step that the program has
// acted on it before the next step.
void idle(ScriptedHost& host, int polls = 4);

// A copy of every pixel value of the screen.
using Pixels = std::array<uint8_t, kScreenWidth * kScreenHeight>;
Pixels pixels(const Machine& m);

// The pixel values of a region, of the screen or of a copy, as text: a hex digit per pixel, a
// line per row.
std::string region(const Machine& m, int left, int top, int right, int bottom);
std::string region(const Pixels& p, int left, int top, int right, int bottom);
// Where two screens differ: "same", or the first differing pixel and the count; on a
// difference both screens are written as PNGs under test-output/ in the build.
std::string compare(const Machine& m, const Pixels& before, const std::string& name);

// The pointer rule: nothing drawn while the pointer was visible, and the pointer shown again.
void expect_pointer_rule(const Machine& m, int hide_counter = 0);

// A widget call and what it must leave of the drawing state, whatever that was before: the
// drawing colour, a solid fill of the colour given (3, the one set before, when the call sets
// none), and the widgets' text style, 7 x 6 by 13 x 10 small font.
struct WidgetCall {
  const char* what;
  std::function<void()> op;
  int colour;
  int fill;
};
void expect_widget_style_left(const Machine& m, const std::vector<WidgetCall>& calls);

std::string read_file(const std::filesystem::path& p);

// Whether the kernel refuses to follow another user's symbolic link in a sticky world-writable
// folder (fs.protected_symlinks, on by default on Debian).
bool kernel_protects_links();

// What fn writes on standard error while it runs (the program's messages), kept out of the
// test's own output.
std::string stderr_of(const std::function<void()>& fn);

// Pixel values as the screen shows them through the machine's colours.
Image shown(const Machine& m, const Pixels& p);

}  // namespace kervo::test
