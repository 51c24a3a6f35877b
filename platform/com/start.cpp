#include <cstdint>

#include "platform/com/machine.h"
#include "platform/dos.h"

// The command line as DOS leaves it in the program segment prefix: its length at 80h, the text
// from 81h up to a carriage return. It is cut into words at spaces and tabs for main, which runs
// with the program's own interrupt handlers; dos_exit puts DOS's back.
extern "C" int main(int argc, char** argv);
extern "C" [[noreturn]] void no_memory();

namespace {

char tail[128];
char* words[64];

}  // namespace

extern "C" [[noreturn]] void dos_start() {
  if (!kervo::com::drawing_memory_free()) no_memory();
  const auto* psp = reinterpret_cast<const volatile char*>(0x80);
  const int length = static_cast<uint8_t>(psp[0]) < 127 ? static_cast<uint8_t>(psp[0]) : 127;
  for (int i = 0; i < length && psp[1 + i] != '\r'; ++i) tail[i] = psp[1 + i];
  static char name[] = "KERVO";
  int argc = 0;
  words[argc++] = name;
  for (char* c = tail; *c != '\0';) {
    while (*c == ' ' || *c == '\t') *c++ = '\0';
    if (*c == '\0' || argc == 63) break;
    words[argc++] = c;
    while (*c != '\0' && *c != ' ' && *c != '\t') ++c;
  }
  words[argc] = nullptr;
  kervo::com::install_handlers();
  dos_exit(main(argc, words));
}
