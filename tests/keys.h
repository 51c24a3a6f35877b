#pragma once

#include "platform/pc/bios_keys.h"

namespace kervo::test {

// What the BIOS reports for a key: the keystrokes the tests press come from its table, so that
// a script types exactly what a keyboard would.
inline KeyStroke bios(PcKey key, Modifier mod = Modifier::None) {
  return bios_key(key, mod).value();
}

inline const KeyStroke kEnter = bios(scan::kEnter), kEsc = bios(scan::kEsc),
                       kTab = bios(scan::kTab), kBackspace = bios(scan::kBackspace),
                       kUp = bios(scan::kUp), kDown = bios(scan::kDown), kF1 = bios(scan::kF1),
                       kF2 = bios(scan::kF2), kAltE = bios(scan::kE, Modifier::Alt),
                       kAltF = bios(scan::kF, Modifier::Alt), kAltX = bios(scan::kX, Modifier::Alt),
                       kCtrlA = bios(scan::kA, Modifier::Ctrl);

}  // namespace kervo::test
