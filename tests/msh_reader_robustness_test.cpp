#include <gtest/gtest.h>

#include <string>

#include "editor/export.h"
#include "editor/msh_reader.h"
#include "tests/msh_reader_inputs.h"
#include "tests/support.h"

namespace kervo::editor {
namespace {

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

// The fuzz target's checks, over inputs from a fixed seed so that every run is the same.
TEST(MshReaderRobustness, AnyBytesGiveAShapeOrOneErrorInsideTheFile) {
  test::Inputs inputs(test::read_file(std::string(KERVO_SOURCE_DIR) + "/docs/arrow.msh"));
  int good = 0, bad = 0;
  for (int i = 0; i < test::Inputs::kCount; ++i) {
    const std::string bytes = inputs.next(i);
    bool ok = false;
    expect_sound(bytes, &ok);
    if (HasFailure()) {
      ADD_FAILURE() << "input " << i << ": " << testing::PrintToString(bytes);
      return;
    }
    (ok ? good : bad) += 1;
  }
  // The mutations reach both outcomes, so both sets of checks ran.
  EXPECT_GT(good, 20);
  EXPECT_GT(bad, 300);
}

}  // namespace
}  // namespace kervo::editor
