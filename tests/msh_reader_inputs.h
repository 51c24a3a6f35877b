/*
 * Supplies the .msh texts that the reader's tests feed it: spellings of one arrow that must be
 * accepted, faulty texts with the exact place and message expected, and generated bytes. The
 * accepted and faulty tables are mostly single edits of kArrowLf, made by arrow_with(), so each
 * case differs from a good file in one respect. Inputs draws all its bytes from one generator, so
 * an input depends on the calls made before it as well as on its index.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The reader tests' inputs, which tests/freestanding/ also reads with the reader built on
// KERVO.COM's own headers.
namespace kervo::test {

// The arrow of docs/arrow.msh, word by word as the README lists it.
constexpr std::array<uint16_t, 32> kArrow = {
    0x7fff, 0x3fff, 0x1fff, 0x0fff, 0x07ff, 0x03ff, 0x01ff, 0x00ff, 0x007f, 0x003f, 0x01ff,
    0x10ff, 0x30ff, 0x787f, 0xf87f, 0xfcff, 0x0000, 0x0000, 0x400c, 0x600c, 0x7000, 0x7800,
    0x7c00, 0x7e00, 0x7f00, 0x7c00, 0x6c00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

// The editor's own file, with LF line ends.
inline constexpr char kArrowLf[] =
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

// Replaces the first match only, so a word that occurs more than once needs its surroundings in
// `from`: "0x0000" alone would hit the 17th word, "0x0000};" hits the last. If `from` is not
// there, the expectation names it and replace() throws std::out_of_range, so no case can run on
// unchanged text.
inline std::string arrow_with(const std::string& from, const std::string& to) {
  std::string t = kArrowLf;
  const size_t at = t.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return t.replace(at, from.size(), to);
}

// The same text with CR LF line ends.
inline std::string with_crlf(const std::string& text) {
  std::string crlf;
  for (char c : text) {
    // Expects LF line ends: text that already has CR LF would come out with two CRs.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// Files that read as the arrow.
struct ArrowCase {
  // Names the case in failure messages.
  const char* what;
  std::string text;
};
// Each text must give the words of kArrow, so a replacement has to keep the values. In the decimal
// and octal case, 32767 is 0x7fff, 037777 is 0x3fff, 8191 is 0x1fff and 4095 is 0x0fff.
inline std::vector<ArrowCase> arrow_cases() {
  return {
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
}

// Files that do not read, with where and what is wrong.
struct FaultCase {
  const char* what;
  std::string text;
  // Both count from 1, and columns count bytes. A word with its comma and space takes 8, so the
  // words of a row start at columns 1, 9, 17 and 25.
  int line, column;
  const char* message;
};
inline std::vector<FaultCase> fault_cases() {
  return {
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
}

// Bytes from a fixed seed, so that every run is the same.
class Inputs {
 public:
  // By next(), 600 inputs are 200 of random bytes and 400 mutated. The robustness test wants more
  // than 20 read and more than 300 refused, so a new count has to be checked against those limits.
  static constexpr int kCount = 600;  // how many the tests take

  explicit Inputs(std::string seed_file) : seed_(std::move(seed_file)) {}

  std::string random_bytes() {
    // Lengths run from 0 to 299, so the empty file can occur.
    std::string s(below(300), '\0');
    for (char& c : s) c = static_cast<char>(below(256));
    return s;
  }

  // The editor's file with a few bytes changed, put in, taken out, or cut off.
  std::string mutated() {
    std::string s = seed_;
    const size_t edits = 1 + below(4);
    // Makes 1 to 4 edits, but stops once the text is empty: no position would be left to edit, and
    // s[at] needs one.
    for (size_t i = 0; i < edits && !s.empty(); ++i) {
      const size_t at = below(s.size());
      switch (below(5)) {
        case 0:
          // sizeof counts the literal's closing NUL; the - 1 keeps it from being picked.
          s[at] = kInteresting[below(sizeof kInteresting - 1)];
          break;
        case 1:
          s.insert(at, 1, kInteresting[below(sizeof kInteresting - 1)]);
          break;
        case 2:
          // Takes out 1 to 8 bytes; erase() stops at the end of the text when fewer remain.
          s.erase(at, 1 + below(8));
          break;
        case 3:
          // Cuts the text off at `at`; a cut at 0 empties it and ends the loop.
          s.resize(at);
          break;
        default:
          // Puts in a copy of up to 15 bytes from elsewhere in the text, which can repeat words or
          // punctuation. substr() returns a string of its own, so inserting into s does not
          // disturb it.
          s.insert(at, s.substr(below(s.size()), below(16)));
          break;
      }
    }
    return s;
  }

  // The i-th input: random bytes one time in three, the file mutated otherwise.
  std::string next(int i) { return i % 3 == 0 ? random_bytes() : mutated(); }

 private:
  static constexpr char kInteresting[] = "0123456789abcdefxX,;{}[]=/*\n\r\t u-#\x01\x7f\xff";
  // Gives 0 to n - 1, or 0 for n = 0, where % would be undefined. The standard fixes mt19937's
  // numbers, but not those of std::uniform_int_distribution, so plain % keeps the values
  // independent of the library.
  size_t below(size_t n) { return n == 0 ? 0 : rng_() % n; }
  std::mt19937 rng_{20240607};
  std::string seed_;
};

}  // namespace kervo::test
