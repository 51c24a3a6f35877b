#pragma once

namespace kervo {

// When the X server goes away, Xlib ends the process on the spot; this makes it delete the
// program's save files first. Does nothing on other video drivers.
void remove_files_on_display_loss();

}  // namespace kervo
