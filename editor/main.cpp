#include "editor/editor.h"
#include "platform/host/sdl_window.h"
#include "platform/machine.h"

int main() {
  kervo::SdlWindow window;
  kervo::Machine pc(window);
  return kervo_main();
}
