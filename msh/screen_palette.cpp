#include "msh/screen_palette.h"

#include "gui/gui.h"
#include "platform/pc/machine.h"

namespace kervo::msh {

std::optional<ScreenPalette> screen_palette(const std::string& name) {
  if (name == "vga") return ScreenPalette::Vga;
  if (name == "editor") return ScreenPalette::Editor;
  return std::nullopt;
}

void load_palette(ScreenPalette palette) {
  machine().colours.reset();
  if (palette == ScreenPalette::Editor) colors();
}

}  // namespace kervo::msh
