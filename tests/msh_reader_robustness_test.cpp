/*
 * Feeds the .msh reader random bytes and damaged copies of a real file, and checks that each input
 * gives either a shape or one well-placed error. A shape must survive being written by cursortext
 * and read again; an error must have a one-line message and a position within the file. The test
 * counts both outcomes, so a change that made all inputs fail or all succeed would be noticed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/export.h"
#include "editor/msh_reader.h"
#include "tests/support.h"

namespace kervo::editor {
namespace {

// The fuzz target's checks, over inputs from a fixed seed so that every run is the same.
class Inputs {
 public:
  explicit Inputs(std::string seed_file) : seed_(std::move(seed_file)) {}

  std::string random_bytes() {
    std::string s(below(300), '\0');
    for (char& c : s) c = static_cast<char>(below(256));
    return s;
  }

  // The editor's file with a few bytes changed, put in, taken out, or cut off.
  std::string mutated() {
    std::string s = seed_;
    // One to four edits, ending early if a cut or a removal leaves nothing to edit.
    const size_t edits = 1 + below(4);
    for (size_t i = 0; i < edits && !s.empty(); ++i) {
      const size_t at = below(s.size());
      switch (below(5)) {
        case 0:
          // The - 1 leaves out the string's terminating NUL.
          s[at] = kInteresting[below(sizeof kInteresting - 1)];
          break;
        case 1:
          s.insert(at, 1, kInteresting[below(sizeof kInteresting - 1)]);
          break;
        case 2:
          // May ask for more bytes than remain; erase then stops at the end.
          s.erase(at, 1 + below(8));
          break;
        case 3:
          s.resize(at);
          break;
        default:
          s.insert(at, s.substr(below(s.size()), below(16)));
          break;
      }
    }
    return s;
  }

 private:
  static constexpr char kInteresting[] = "0123456789abcdefxX,;{}[]=/*\n\r\t u-#\x01\x7f\xff";
  size_t below(size_t n) { return n == 0 ? 0 : rng_() % n; }
  std::mt19937 rng_{20240607};
  std::string seed_;
};

void expect_sound(const std::string& bytes, bool* read_ok) {
  const ReadResult r = read_msh(bytes);
  *read_ok = r.shape.has_value();
  if (r.shape) {
    // Equal shapes are required, not equal text, since the input may be spaced or written
    // differently.
    const ReadResult again = read_msh(cursortext(*r.shape));
    ASSERT_TRUE(again.shape);
    EXPECT_EQ(*again.shape, *r.shape);
    return;
  }
  int lines = 1;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  EXPECT_FALSE(r.error.message.empty());
  EXPECT_EQ(r.error.message.find('\n'), std::string::npos) << r.error.message;
  EXPECT_GE(r.error.at.line, 1);
  EXPECT_LE(r.error.at.line, lines);
  EXPECT_GE(r.error.at.column, 1);
  // The + 1 allows an error just past the last byte; for an empty input that is column 1.
  EXPECT_LE(static_cast<size_t>(r.error.at.column), bytes.size() + 1);
}

TEST(MshReaderRobustness, AnyBytesGiveAShapeOrOneErrorInsideTheFile) {
  Inputs inputs(test::read_file(std::string(KERVO_SOURCE_DIR) + "/docs/arrow.msh"));
  int good = 0, bad = 0;
  for (int i = 0; i < 600; ++i) {
    const std::string bytes = i % 3 == 0 ? inputs.random_bytes() : inputs.mutated();
    bool ok = false;
    expect_sound(bytes, &ok);
    // Prints the offending input and stops, as the failures themselves do not show it.
    if (HasFailure()) {
      ADD_FAILURE() << "input " << i << ": " << testing::PrintToString(bytes);
      return;
    }
    (ok ? good : bad) += 1;
  }
  // The mutations reach both outcomes, so both sets of checks ran.
  EXPECT_GT(good, 20);
  // Only 200 of the 600 inputs are random bytes, so more than 100 mutated files must be refused
  // too.
  EXPECT_GT(bad, 300);
}

}  // namespace
}  // namespace kervo::editor
