#pragma once

#include <optional>
#include <string>

namespace kervo::msh {

// The colours a preview or a try shows the 16 pixel values in: the default VGA palette that
// mode 12h sets (colour 3 cyan), as a program that changes no colour and SHOW.COM show them, or
// the palette the editor's toolkit loads over it (colour 3 salmon, greys for 8 and 11 to 15).
enum class ScreenPalette { Vga, Editor };

// "vga" or "editor"; nothing for any other name.
std::optional<ScreenPalette> screen_palette(const std::string& name);

// Sets the current machine's colour registers to the palette.
void load_palette(ScreenPalette palette);

}  // namespace kervo::msh
