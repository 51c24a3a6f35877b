/*
 * Feeds read_msh() the shared inputs and checks what it returns: a shape whose words match the
 * arrow, or an error with its message, line and column.
 */
#include "editor/msh_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/msh_reader_inputs.h"
#include "tests/support.h"

namespace kervo::editor {
namespace {

using test::arrow_with;
using test::kArrow;

TEST(MshReader, ReadsTheFileTheEditorWrote) {
  const std::string bytes = test::read_file(std::string(KERVO_SOURCE_DIR) + "/docs/arrow.msh");
  ASSERT_EQ(bytes.size(), 298u);
  const ReadResult r = read_msh(bytes);
  ASSERT_TRUE(r.shape) << r.error.message;
  EXPECT_EQ(r.shape->words(), kArrow);
  // at() takes row, then column. At (2, 12) the AND word 0x1fff and the XOR word 0x400c both have
  // bit 3 set, which inverts; at (2, 1) only the XOR word has its bit, 14, set, which is white.
  EXPECT_EQ(r.shape->at(0, 0), Pixel::Black);
  EXPECT_EQ(r.shape->at(2, 1), Pixel::White);
  EXPECT_EQ(r.shape->at(0, 1), Pixel::Transparent);
  EXPECT_EQ(r.shape->at(2, 12), Pixel::Inverted);
}

TEST(MshReader, TakesAnyCArrayOfThe32Words) {
  for (const auto& c : test::arrow_cases()) {
    const ReadResult r = read_msh(c.text);
    ASSERT_TRUE(r.shape) << c.what << ": " << r.error.message;
    EXPECT_EQ(r.shape->words(), kArrow) << c.what;
  }
}

TEST(MshReader, SaysWhereAndWhatIsWrong) {
  for (const auto& c : test::fault_cases()) {
    const ReadResult r = read_msh(c.text);
    // Ends the test at the first text wrongly accepted, as there is then no error to compare.
    ASSERT_FALSE(r.shape) << c.what;
    EXPECT_EQ(r.error.message, c.message) << c.what;
    EXPECT_EQ(r.error.at.line, c.line) << c.what;
    EXPECT_EQ(r.error.at.column, c.column) << c.what;
  }
}

TEST(MshReader, CountsLinesAtLineFeedsWhateverTheLineEnds) {
  const ReadResult r = read_msh(test::with_crlf(arrow_with("0x6c00", "0xx")));
  ASSERT_FALSE(r.shape);
  // Eight line ends come before this line. Counting CR and LF separately would give 17, not 9.
  EXPECT_EQ(r.error.at.line, 9);
  EXPECT_EQ(r.error.at.column, 17);
}

}  // namespace
}  // namespace kervo::editor
