#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/scripted/scripted_host.h"
#include "tests/keys.h"
#include "tests/support.h"

// Scripting the whole editor: the keys it acts on, where its cells, titles, menu rows and
// buttons are, and the steps that reach them.
namespace kervo::test {

// The centre of cell (r, c).
inline int cx(int c) {
  return 207 + 15 * c;
}
inline int cy(int r) {
  return 157 + 15 * r;
}

inline void paint(ScriptedHost& h, int r, int c) {
  h.click(cx(c), cy(r));
}
// Menu rows: the File menu at (8, 39), the Effects menu at (48, 39), rows 15 apart from 43.
inline void file_item(ScriptedHost& h, int i) {
  h.click(20, 33).click(40, 48 + 15 * i);
}
inline void effect(ScriptedHost& h, int i) {
  h.click(60, 33).click(80, 48 + 15 * i);
}
// File, Save, the name, Enter, and a click on the Save button.
inline void save_as(ScriptedHost& h, const std::string& name) {
  file_item(h, 1);
  h.type(name).key(kEnter).click(280, 310);
}

// Records the screen, lets `between` add its steps, and expects the same screen after them.
inline void screen_back(ScriptedHost& h, const std::string& name,
                        const std::function<void()>& between) {
  auto shot = std::make_shared<Pixels>();
  h.check([shot](Machine& m) { *shot = pixels(m); });
  between();
  h.check([shot, name](Machine& m) { EXPECT_EQ(compare(m, *shot, name), "same"); });
}

}  // namespace kervo::test
