#include "editor/editor.h"
#include "platform/dos.h"

// KERVO.COM's start: the same editor as the desktop's, on the real PC. It opens no file: a
// file on its command line is refused, with the desktop's status for bad usage.
extern "C" int main(int argc, char** /*argv*/) {
  if (argc > 1) {
    write_error("kervo: KERVO.COM opens no file; the desktop editor does\r\nUsage: KERVO\r\n");
    return 2;
  }
  return kervo_main();
}
