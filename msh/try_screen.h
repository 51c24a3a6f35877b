#pragma once

#include <optional>
#include <string>
#include <vector>

#include "msh/console.h"
#include "msh/screen_palette.h"
#include "platform/pointer_shape.h"

namespace kervo::msh {

// Where the test screen's parts are, for the tests.
constexpr int kBandWidth = 40;     // colour c fills columns 40c to 40c + 39
constexpr int kBandsBottom = 239;  // from the top row to this one
constexpr int kPanelLeft = 40, kPanelTop = 280, kPanelRight = 600, kPanelBottom = 440;

// What kervo-msh try shows: the pointer, its hot spot, the palette and the file's name as given.
struct Trial {
  Shape shape;
  HotSpot hot;
  ScreenPalette palette;
  std::string name;
};

// kervo-msh try's arguments read and its file loaded; nothing once it has printed its usage or
// complained (*status says which).
std::optional<Trial> read_trial(const std::vector<std::string>& args, Console& io, int* status);

// On the current machine: the test screen in the trial's palette, its shape installed through the
// driver's function 9 and shown in the middle.
void show_test_screen(const Trial& trial);

// Tries the pointer on the current machine: the test screen until Esc (status 0). Closing the
// window ends the process through the host.
int try_pointer(const Trial& trial);

}  // namespace kervo::msh
