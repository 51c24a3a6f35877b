#pragma once

#include <functional>

// The page's file system (web/page.js makes the same folders): the program's current directory,
// kept in the browser's IndexedDB, where it saves pointers and its screen-area files; the files
// opened from outside the page, each read where it stands as `kervo FILE.msh` reads it; and the
// companion's exports on their way to the downloads (and the files kervo-msh import takes and
// makes, on their way to the editor). The editor may write only in the first: the
// page opens the other two to writes only while it writes there itself (the companion's exports
// too), and no other folder at all.
constexpr const char* kSavedFolder = "/pointers";
constexpr const char* kOpenedFolder = "/opened";
constexpr const char* kExportsFolder = "/exports";

// Runs fn with folder as the current directory, and then goes back.
void in_folder(const char* folder, const std::function<void()>& fn);
