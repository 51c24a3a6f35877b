#pragma once

#include <memory>

#include "msh/try_screen.h"
#include "platform/geometry.h"

// The page's try view: kervo-msh try's test screen, drawn once by the same code on a machine of
// its own, and then, for each place of the user's mouse over the view, the pointer as the
// emulated driver composes it there. Each call runs to the end at once and leaves the editor's
// machine the current one, so the page may call it while the editor waits for input.
class TryView {
 public:
  TryView();
  ~TryView();

  // Draws the trial's test screen; the next frame is the whole screen.
  void draw(const kervo::msh::Trial& trial);
  // Nothing to show, after a trial that could not be read.
  void clear();
  // The mouse is at (x, y) on the view: the page is shown the area that changed (the whole
  // screen after a draw), with the pointer composed there. Nothing after clear().
  void show(int x, int y);

 private:
  struct Drawn;
  std::unique_ptr<Drawn> drawn_;
  kervo::Rect pointer_;  // where the page shows the pointer now
  bool whole_ = false;
};
