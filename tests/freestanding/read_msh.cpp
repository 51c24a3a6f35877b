// The .msh reader as KERVO.COM compiles it, on platform/com/include's minimal standard headers,
// in a program of its own on the desktop; msh_reader_test.cpp holds its results against the
// normal build's. IN holds the inputs, each as its size in decimal, a line feed and its bytes;
// OUT gets a line for each: "shape" and the 32 words in hex, or "error LINE:COLUMN MESSAGE".
// Usage: kervo_freestanding_reader IN OUT

#include <stdio.h>
#include <stdlib.h>

#include "editor/msh_reader.h"

namespace {

void write_result(FILE* out, const kervo::editor::MshRead& r) {
  if (!r.ok) {
    fprintf(out, "error %d:%d %s\n", r.at.line, r.at.column, r.message.c_str());
    return;
  }
  fputs("shape", out);
  for (const uint16_t w : r.shape.words()) fprintf(out, " %04x", w);
  fputc('\n', out);
}

}  // namespace

// Named as C names it: in a freestanding translation unit, main is a function like any other.
extern "C" int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: kervo_freestanding_reader IN OUT\n", stderr);
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[2], "wb");
  if (in == nullptr || out == nullptr) {
    perror("kervo_freestanding_reader");
    return 2;
  }
  size_t size = 0;
  while (fscanf(in, "%zu", &size) == 1 && fgetc(in) == '\n') {
    // A byte more, so that an empty input has a buffer too.
    char* bytes = static_cast<char*>(malloc(size + 1));
    if (bytes == nullptr || fread(bytes, 1, size, in) != size) {
      fputs("kervo_freestanding_reader: an input is cut short\n", stderr);
      return 2;
    }
    write_result(out, kervo::editor::read_msh_buffer(bytes, size));
    free(bytes);
  }
  if (!feof(in) || fclose(out) != 0) {
    fputs("kervo_freestanding_reader: the inputs or the results are broken\n", stderr);
    return 2;
  }
  return 0;
}
