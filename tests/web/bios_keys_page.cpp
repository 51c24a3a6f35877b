// The browser host's keyboard alone, for the page test's key table: each keystroke the keyboard
// BIOS reports (interrupt 16h function 0) goes to standard output as AX in four hex digits.
#include <cstdio>

#include "host/web/page.h"
#include "platform/pc/machine.h"
#include "platform/regs.h"

int main() {
  kervo::WebPage page;
  kervo::Machine pc(page);
  for (;;) {
    REGS r;
    r.ax = 0x0000;
    int86(0x16, &r, &r);
    std::printf("%04x\n", r.ax);
    std::fflush(stdout);
  }
}
