/*
 * Wraps the shared file reading and pointer opening in std::string and std::optional, collecting
 * failure text through a callback that appends to the caller's string.
 */
#include "app/msh_file.h"

#include "editor/pointer_file.h"
#include "editor/shown_name.h"

namespace kervo::editor {

namespace {

// The pieces of a message appended to *text.
TextOut onto(std::string* text) {
  // Clearing here means a reused string loses its old text on failure only.
  text->clear();
  return {[](void* to, std::string_view piece) { static_cast<std::string*>(to)->append(piece); },
          text};
}

}  // namespace

bool read_bytes(const std::string& path, std::string* bytes, std::string* reason) {
  WholeFile file = read_whole_file(path.c_str(), kLargestPointerFile);
  if (file.bytes == nullptr) {
    write_read_failure(file, onto(reason));
    return false;
  }
  // Copy before the release below, which ends the buffer's life.
  bytes->assign(file.bytes, file.size);
  free_whole_file(file);
  return true;
}

std::optional<Shape> open_shape(const std::string& path, std::string* message) {
  const OpenedPointer opened = open_pointer_file(path.c_str());
  if (opened.ok()) return opened.msh.shape;
  write_open_failure(shown_name(path), opened, onto(message));
  return std::nullopt;
}

}  // namespace kervo::editor
