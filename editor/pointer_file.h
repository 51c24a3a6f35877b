#pragma once

#include <cstddef>
#include <string_view>

#include "editor/msh_reader.h"
#include "editor/text_out.h"
#include "platform/dos.h"

namespace kervo::editor {

// The most bytes of a pointer file read, for each build; a longer file is refused unread. A
// pointer file holds a few hundred. KERVO.COM holds the file in its heap, what its 64 KB segment
// leaves between the program's data and its stack: about 15 KB, less as the program grows.
#if __STDC_HOSTED__
inline constexpr size_t kLargestPointerFile = size_t{1} << 20;
#else
inline constexpr size_t kLargestPointerFile = 8 * 1024;
#endif

// A saved pointer file as it was opened.
struct OpenedPointer {
  bool read = false;  // the file's bytes were had, and msh says what they hold
  WholeFile file;     // when they were not, why not; its bytes are given back
  MshRead msh;        // msh.ok with msh.shape, or where and what is wrong

  bool ok() const { return read && msh.ok; }
};

// The file named read whole and strictly, as the editor opens the file on its command line.
OpenedPointer open_pointer_file(const char* name);

// Why a file could not be read, as a message says it: the platform's reason, or
// "too large for a pointer file (over 1 MiB)" with this build's limit.
void write_read_failure(const WholeFile& file, TextOut out);

// The one line, without its line end, that says why the file gave no shape, under the name that
// the front end shows: "FILE: cannot read: reason" or "FILE:LINE:COLUMN: what is wrong". The
// desktop shows an odd name quoted (shown_name); KERVO.COM shows it as typed, since DOS's code
// page has letters where UTF-8 has bytes to escape.
void write_open_failure(std::string_view shown, const OpenedPointer& opened, TextOut out);

}  // namespace kervo::editor
