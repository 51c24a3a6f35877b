#pragma once

#include <cstddef>
#include <string_view>

#include "editor/c_tokens.h"
#include "platform/pointer_shape.h"

namespace kervo::editor {

// What the reader says is wrong: one line, cut short at kRoom - 1 characters, built by appending.
class Message {
 public:
  static constexpr size_t kRoom = 128;

  Message() = default;
  Message(const char* s) { *this += std::string_view(s); }
  Message& operator+=(std::string_view s);
  Message& operator+=(int n);  // in decimal
  const char* c_str() const { return text_; }
  std::string_view view() const { return {text_, size_}; }

 private:
  char text_[kRoom] = {};
  size_t size_ = 0;
};

inline Message operator+(Message a, const Message& b) {
  a += b.view();
  return a;
}

struct MshRead {
  bool ok = false;
  Shape shape;      // when ok
  Position at;      // where it is wrong, when not
  Message message;  // what is wrong
};

// Reads a pointer file: C source holding one array of exactly 32 unsigned 16-bit words, as the
// editor writes it or with other spacing, number forms, comments and declarations. A pure
// function of the bytes: any input gives a shape or the first thing wrong, never more.
MshRead read_msh_buffer(const char* bytes, size_t size);

}  // namespace kervo::editor

#if __STDC_HOSTED__
#include <optional>
#include <string>

namespace kervo::editor {

struct ReadError {
  Position at;
  std::string message;
};

struct ReadResult {
  std::optional<Shape> shape;
  ReadError error;  // what is wrong, when there is no shape
};

// The same for the desktop's tools, with the message as a string.
inline ReadResult read_msh(std::string_view bytes) {
  const MshRead r = read_msh_buffer(bytes.data(), bytes.size());
  ReadResult out;
  if (r.ok)
    out.shape = r.shape;
  else
    out.error = {r.at, r.message.c_str()};
  return out;
}

}  // namespace kervo::editor
#endif
