#include "web/folders.h"

#include <unistd.h>

#include <climits>

void in_folder(const char* folder, const std::function<void()>& fn) {
  char back[PATH_MAX];
  const bool known = ::getcwd(back, sizeof back) != nullptr;
  if (::chdir(folder) != 0) return;
  fn();
  if (known) (void)::chdir(back);
}
