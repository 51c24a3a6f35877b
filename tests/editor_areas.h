#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "tests/editor_script.h"

// The editor's screen areas that have save files: how the editor gets from the main loop to the
// point of opening one, opens it and closes it again.
namespace kervo::test {

struct Area {
  const char* name;
  const char* file;
  std::function<void(ScriptedHost&)> reach, open, close;
  int bells_on_open;  // the failure message comes with the bell of the failed save
  // What closing redraws beside the area, in its own look: a menu's title. Inclusive corners;
  // left > right for none.
  int title_left = 1, title_top = 0, title_right = 0, title_bottom = 0;
};
inline void PrintTo(const Area& a, std::ostream* os) {
  *os << a.file;
}

// The menus and dialogs, opened and closed from the main loop.
inline std::vector<Area> areas() {
  return {
      {"FileMenu", "mfile.$$$", [](ScriptedHost&) {}, [](ScriptedHost& h) { h.key(kAltF); },
       [](ScriptedHost& h) { h.key(kEsc); }, 0, 6, 26, 34, 40},
      {"EffectsMenu", "meffects.$$$", [](ScriptedHost&) {},
       [](ScriptedHost& h) { h.click(60, 33); }, [](ScriptedHost& h) { h.click(600, 400); }, 0, 38,
       26, 95, 40},
      {"SaveDialog", "tempsav.$$$", [](ScriptedHost& h) { h.key(kAltF).key(kDown); },
       [](ScriptedHost& h) { h.key(kEnter).key(kTab); }, [](ScriptedHost& h) { h.click(370, 310); },
       0},
      {"FailureMessage", "tempmsg.$$$",
       [](ScriptedHost& h) { h.key(kAltF).key(kDown).key(kEnter).type("missing/x").key(kEnter); },
       [](ScriptedHost& h) { h.click(280, 310); }, [](ScriptedHost& h) { h.key(kEnter); }, 1},
  };
}

// The full-screen main window, open from start-up to the end.
inline Area main_window() {
  return {"MainWindow",         "temp1.$$$",          [](ScriptedHost&) {},
          [](ScriptedHost&) {}, [](ScriptedHost&) {}, 0};
}

}  // namespace kervo::test
