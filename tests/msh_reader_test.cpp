/*
 * Pins down what the .msh reader accepts and how it reports what it refuses. Nearly all the inputs
 * are one good text, kArrowLf, with a single piece replaced by arrow_with, so each case differs
 * from a readable file in one respect. Accepted variants must all give the words of kArrow;
 * refused ones must give an exact message with its line and column, both counted from 1.
 */
#include "editor/msh_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support.h"

namespace kervo::editor {
namespace {

// The arrow of docs/arrow.msh, word by word as the README lists it.
constexpr std::array<uint16_t, 32> kArrow = {
    0x7fff, 0x3fff, 0x1fff, 0x0fff, 0x07ff, 0x03ff, 0x01ff, 0x00ff, 0x007f, 0x003f, 0x01ff,
    0x10ff, 0x30ff, 0x787f, 0xf87f, 0xfcff, 0x0000, 0x0000, 0x400c, 0x600c, 0x7000, 0x7800,
    0x7c00, 0x7e00, 0x7f00, 0x7c00, 0x6c00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

// The editor's own file, with LF line ends.
const char kArrowLf[] =
    "unsigned int pontr[]={\n"
    "0x7fff, 0x3fff, 0x1fff, 0x0fff, \n"
    "0x07ff, 0x03ff, 0x01ff, 0x00ff, \n"
    "0x007f, 0x003f, 0x01ff, 0x10ff, \n"
    "0x30ff, 0x787f, 0xf87f, 0xfcff, \n"
    "\n"
    "0x0000, 0x0000, 0x400c, 0x600c, \n"
    "0x7000, 0x7800, 0x7c00, 0x7e00, \n"
    "0x7f00, 0x7c00, 0x6c00, 0x4600, \n"
    "0x0600, 0x0300, 0x0300, 0x0000};\n";

// Replaces the first occurrence only, so a word that appears twice is changed where it comes
// first. The text to replace must be present: after the EXPECT reports it missing, replace throws
// on the position npos.
std::string arrow_with(const std::string& from, const std::string& to) {
  std::string t = kArrowLf;
  const size_t at = t.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return t.replace(at, from.size(), to);
}

TEST(MshReader, ReadsTheFileTheEditorWrote) {
  const std::string bytes = test::read_file(std::string(KERVO_SOURCE_DIR) + "/docs/arrow.msh");
  // Ten CR LF line ends are part of this size; with LF alone the file would have 288 bytes.
  ASSERT_EQ(bytes.size(), 298u);
  const ReadResult r = read_msh(bytes);
  ASSERT_TRUE(r.shape) << r.error.message;
  EXPECT_EQ(r.shape->words(), kArrow);
  EXPECT_EQ(r.shape->at(0, 0), Pixel::Black);
  // Arguments are row, then column, and column 0 is the top bit. In row 2 the words are 0x1fff and
  // 0x400c: column 1 is bit 14, clear in the first and set in the second, which is white. Column
  // 12 is bit 3, set in both, which is inverted.
  EXPECT_EQ(r.shape->at(2, 1), Pixel::White);
  EXPECT_EQ(r.shape->at(0, 1), Pixel::Transparent);
  EXPECT_EQ(r.shape->at(2, 12), Pixel::Inverted);
}

TEST(MshReader, TakesAnyCArrayOfThe32Words) {
  // Each text spells the same 32 values another way: 32767, 037777, 8191 and 4095 are 0x7fff,
  // 0x3fff, 0x1fff and 0x0fff. Comments may hold bytes beyond ASCII, which are refused between
  // words.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"LF line ends", kArrowLf},
      {"no line end at the end", arrow_with("};\n", "};")},
      {"a trailing comma", arrow_with("0x0000};", "0x0000,};")},
      {"another type, a name and the size",
       arrow_with("unsigned int pontr[]={", "static const unsigned short arrow[32] = {")},
      {"no declaration", arrow_with("unsigned int pontr[]=", "")},
      {"comments of both kinds, in any code page",
       arrow_with("0x3fff, ", "/* r\xe9gle */ 0x3fff, // second\n")},
      {"an include before it and a byte order mark",
       "\xEF\xBB\xBF#include <stdint.h>\n" + arrow_with("unsigned int", "uint16_t")},
      {"capital hex digits and suffixes",
       arrow_with("0x7fff, 0x3fff, 0x1fff, 0x0fff,", "0X7FFF, 0x3FFFu, 0x1fffUL, 0x0fffLL,")},
      {"decimal and octal",
       arrow_with("0x7fff, 0x3fff, 0x1fff, 0x0fff,", "32767, 037777, 8191, 4095,")},
      {"other spacing", arrow_with("0x7000, 0x7800, ", "0x7000\t,\r\n\r\n   0x7800,")},
  };
  for (const auto& c : cases) {
    const ReadResult r = read_msh(c.text);
    ASSERT_TRUE(r.shape) << c.what << ": " << r.error.message;
    EXPECT_EQ(r.shape->words(), kArrow) << c.what;
  }
}

TEST(MshReader, SaysWhereAndWhatIsWrong) {
  const struct {
    const char* what;
    std::string text;
    int line, column;
    const char* message;
  } cases[] = {
      {"an empty file", "", 1, 1,
       "expected the array's declaration or '{', found the end of the file"},
      {"a word over 0xffff", arrow_with("0x1fff", "0x11fff"), 2, 17,
       "'0x11fff' is over 0xffff, the largest word"},
      {"a decimal word over 65535", arrow_with("0x1fff", "65536"), 2, 17,
       "'65536' is over 0xffff, the largest word"},
      {"a word missing", arrow_with("0x0300, 0x0000};", "0x0000};"), 10, 23,
       "only 31 words: a pointer has 32"},
      {"an empty place between commas", arrow_with("0x0fff, ", ", "), 2, 25,
       "expected the 4th word, found ','"},
      {"a 33rd word", arrow_with("0x0000};", "0x0000, 0x0001};"), 10, 33,
       "a 33rd word: a pointer has exactly 32"},
      {"cut after 24 words",
       std::string(kArrowLf).substr(0, std::string(kArrowLf).find("\n0x7f00")), 8, 33,
       "the file ends after 24 words, before the array's closing '};'"},
      {"no ';' at the end", arrow_with("};", "}"), 11, 1,
       "the file ends before the ';' after the array's '}'"},
      {"a missing comma", arrow_with("0x7fff, ", "0x7fff "), 2, 8,
       "expected ',' or '}' after the 1st word, found '0x3fff'"},
      {"a negative word", arrow_with("0x0fff", "-1"), 2, 25, "expected the 4th word, found '-'"},
      {"a bad hex number", arrow_with("0x0fff", "0x0fgf"), 2, 25, "'0x0fgf' is not a number"},
      {"a bad octal number", arrow_with("0x0fff", "09"), 2, 25, "'09' is not a number"},
      {"a NUL byte", arrow_with("0x07ff", std::string("0x07\0ff", 7)), 3, 5,
       "NUL byte: this is not a text file"},
      {"a control byte in a comment", arrow_with("={", "={ /* \x1b */"), 1, 27,
       "control byte 0x1b: this is not a text file"},
      {"a byte beyond ASCII", arrow_with("0x03ff,", "0x03ff\xc3\xa9,"), 3, 15,
       "expected ',' or '}' after the 6th word, found byte 0xc3 (not ASCII)"},
      {"an invalid character", arrow_with("0x03ff,", "0x03ff;"), 3, 15,
       "expected ',' or '}' after the 6th word, found ';'"},
      {"a comment left open", arrow_with("};\n", "}; /* the end\n"), 10, 34,
       "this comment is never closed"},
      {"more after the array", arrow_with("};\n", "};\nint x;\n"), 11, 1,
       "unexpected 'int' after the array's closing '};'"},
      {"the wrong size declared", arrow_with("pontr[]", "pontr[16]"), 1, 20,
       "the array is declared with '16' words; a pointer has 32"},
      {"no brackets", arrow_with("pontr[]", "pontr"), 1, 19,
       "expected '[' after the array's name, found '='"},
      {"a long token", arrow_with("0x0fff", "0x" + std::string(40, 'f')), 2, 25,
       "'0xffffffffffffffffff...' is over 0xffff, the largest word"},
  };
  for (const auto& c : cases) {
    const ReadResult r = read_msh(c.text);
    // Must hold before the error is examined, since the error describes a failed read.
    ASSERT_FALSE(r.shape) << c.what;
    EXPECT_EQ(r.error.message, c.message) << c.what;
    EXPECT_EQ(r.error.at.line, c.line) << c.what;
    EXPECT_EQ(r.error.at.column, c.column) << c.what;
  }
}

TEST(MshReader, CountsLinesAtLineFeedsWhateverTheLineEnds) {
  std::string crlf;
  for (char c : arrow_with("0x6c00", "0xx")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const ReadResult r = read_msh(crlf);
  ASSERT_FALSE(r.shape);
  EXPECT_EQ(r.error.at.line, 9);
  EXPECT_EQ(r.error.at.column, 17);
}

}  // namespace
}  // namespace kervo::editor
