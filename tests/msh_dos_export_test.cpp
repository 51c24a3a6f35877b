#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "editor/export.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using MshDosExport = kervo::test::Sandbox;
using kervo::test::read_file;
using Words = std::array<uint16_t, 32>;

// Shapes that tell the words apart: the editor's arrow, the four kinds in every row, each
// word different in every nibble, and the two extremes.
std::vector<std::pair<std::string, Words>> shapes() {
  Words distinct{}, clear{}, full{};
  for (size_t i = 0; i < 32; ++i) {
    distinct[i] = static_cast<uint16_t>(0x0123 * (i + 1) ^ 0x8421 * (31 - i));
    full[i] = 0xFFFF;
  }
  std::vector<std::pair<std::string, Words>> all = {{"arrow.msh", {}},
                                                    {"mixed.msh", {}},
                                                    {"distinct.msh", distinct},
                                                    {"clear.msh", clear},
                                                    {"full.msh", full}};
  all[0].second =
      Shape::from_words({0x7fff, 0x3fff, 0x1fff, 0x0fff, 0x07ff, 0x03ff, 0x01ff, 0x00ff,
                         0x007f, 0x003f, 0x01ff, 0x10ff, 0x30ff, 0x787f, 0xf87f, 0xfcff,
                         0x0000, 0x0000, 0x400c, 0x600c, 0x7000, 0x7800, 0x7c00, 0x7e00,
                         0x7f00, 0x7c00, 0x6c00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000})
          .words();
  for (size_t i = 0; i < 32; ++i) {
    all[1].second[i] = i < 16 ? (i < 8 ? 0x00ff : 0xff00) : (i < 24 ? 0x0f0f : 0xf0f0);
  }
  for (const auto& [name, words] : all) write_file(name, cursortext(Shape::from_words(words)));
  write_file("arrow.msh", read_file(arrow_path()));
  write_file("mixed.msh", kMixedMsh);
  return all;
}

std::string export_to(const std::string& msh, const std::string& format, const std::string& out) {
  const Ran r = run_msh({"export", msh, "--format", format, "-o", out});
  EXPECT_EQ(r.status, 0) << msh << " " << format << ": " << r.err;
  EXPECT_EQ(r.out + r.err, "") << "the driver's words need no note";
  return read_file(out);
}

std::string words_text(const Words& w) {
  std::ostringstream t;
  for (uint16_t v : w) t << v << '\n';
  return t.str();
}

int shell(const std::string& command) {
  return std::system((command + " >tool.log 2>&1").c_str());
}

TEST_F(MshDosExport, NasmOfTheEditorsArrow) {
  shapes();
  EXPECT_EQ(export_to("arrow.msh", "nasm", "arrow.asm"),
            "; arrow.msh: 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost\r\n"
            "pontr:  dw 0x7fff, 0x3fff, 0x1fff, 0x0fff\r\n"
            "        dw 0x07ff, 0x03ff, 0x01ff, 0x00ff\r\n"
            "        dw 0x007f, 0x003f, 0x01ff, 0x10ff\r\n"
            "        dw 0x30ff, 0x787f, 0xf87f, 0xfcff\r\n"
            "\r\n"
            "        dw 0x0000, 0x0000, 0x400c, 0x600c\r\n"
            "        dw 0x7000, 0x7800, 0x7c00, 0x7e00\r\n"
            "        dw 0x7f00, 0x7c00, 0x6c00, 0x4600\r\n"
            "        dw 0x0600, 0x0300, 0x0300, 0x0000\r\n");
}

// NASM assembles the table to the 64 bytes the driver reads: the words, low byte first.
TEST_F(MshDosExport, NasmAssemblesToTheWords) {
  for (const auto& [name, words] : shapes()) {
    export_to(name, "nasm", "pointer.asm");
    ASSERT_EQ(shell(std::string(KERVO_NASM) + " -f bin -o pointer.bin pointer.asm"), 0)
        << name << ": " << read_file("tool.log");
    std::string want;
    for (uint16_t w : words) want += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    EXPECT_EQ(read_file("pointer.bin"), want) << name;
  }
}

// Free Pascal in Turbo Pascal mode compiles a program that includes the constant and prints it.
TEST_F(MshDosExport, TurboPascalConstantCompilesToTheWords) {
  ASSERT_STRNE(KERVO_FPC, "") << "Free Pascal is missing: scripts/setup.sh installs fp-compiler";
  write_file("show.pas",
             "program show;\n{$I pontr.inc}\nvar i: Integer;\n"
             "begin\n  for i := 0 to 31 do WriteLn(pontr[i]);\nend.\n");
  for (const auto& [name, words] : shapes()) {
    export_to(name, "pascal", "pontr.inc");
    ASSERT_EQ(shell(std::string(KERVO_FPC) + " -Mtp -v0 -FE. show.pas"), 0)
        << name << ": " << read_file("tool.log");
    ASSERT_EQ(shell("./show"), 0) << name;
    EXPECT_EQ(read_file("tool.log"), words_text(words)) << name;
  }
}

// Strict readers for the other two: every line must be exactly the comment, a line of words or
// (once, between the masks) empty, each with CR LF; anything else is a failure.
struct Grammar {
  std::string first, next;    // what begins the first line of words, and the others
  std::string before, after;  // around the four upper-case hexadecimal digits of a word
  size_t per_line;
};

bool take(const std::string& line, size_t* at, const std::string& text) {
  if (line.compare(*at, text.size(), text) != 0) return false;
  *at += text.size();
  return true;
}

// The words of one line, or false when it is not exactly a line of the grammar.
bool read_line(const std::string& line, const Grammar& g, const std::string& lead,
               std::vector<uint16_t>* words) {
  size_t at = 0;
  if (!take(line, &at, lead)) return false;
  for (size_t k = 0; k < g.per_line; ++k) {
    if ((k > 0 && !take(line, &at, ", ")) || !take(line, &at, g.before)) return false;
    if (line.size() < at + 4) return false;
    const std::string digits = line.substr(at, 4);
    if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return false;
    words->push_back(static_cast<uint16_t>(std::stoul(digits, nullptr, 16)));
    at += 4;
    if (!take(line, &at, g.after)) return false;
  }
  return at == line.size();
}

// The lines before the words must be exactly `head`.
std::string read_words(const std::string& text, const Grammar& g,
                       const std::vector<std::string>& head, Words* out) {
  std::istringstream in(text);
  std::string line;
  std::vector<uint16_t> words;
  int empty = 0;
  for (size_t n = 0; std::getline(in, line); ++n) {
    if (line.empty() || line.back() != '\r') return "line " + std::to_string(n) + ": no CR LF";
    line.pop_back();
    if (n < head.size()) {
      if (line != head[n]) return "line " + std::to_string(n) + " is '" + line + "'";
      continue;
    }
    if (line.empty() && words.size() == 16 && empty++ == 0) continue;
    if (!read_line(line, g, words.empty() ? g.first : g.next, &words)) {
      return "bad line '" + line + "'";
    }
  }
  if (words.size() != 32) return std::to_string(words.size()) + " words";
  if (empty != 1) return "no empty line between the masks";
  std::copy(words.begin(), words.end(), out->begin());
  return "ok";
}

TEST_F(MshDosExport, MasmAndBasicReadBackToTheWords) {
  const struct {
    std::string format;
    Grammar grammar;
    std::string comment;
    std::vector<std::string> label;  // QuickBASIC's, for RESTORE
  } cases[] = {
      {"masm", {"pontr   dw ", "        dw ", "0", "h", 4}, "; ", {}},
      {"basic", {"DATA ", "DATA ", "&H", "", 8}, "' ", {"pontr:"}},
  };
  for (const auto& c : cases) {
    for (const auto& [name, words] : shapes()) {
      Words got{};
      std::vector<std::string> head = {
          c.comment + name + ": 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost"};
      head.insert(head.end(), c.label.begin(), c.label.end());
      EXPECT_EQ(read_words(export_to(name, c.format, "pointer.src"), c.grammar, head, &got), "ok")
          << c.format << " " << name;
      EXPECT_EQ(got, words) << c.format << " " << name;
    }
  }
}

// The comment names the file by its base name, and no name can end the comment early: the
// Pascal and NASM outputs still build.
TEST_F(MshDosExport, OddFileNamesStayInsideTheComment) {
  ASSERT_STRNE(KERVO_FPC, "");
  shapes();
  const struct {
    std::string path, shown;
  } cases[] = {
      {"arrow.msh", "arrow.msh"},
      {"brace}x{.msh", "brace?x?.msh"},
      {"line\nend.msh", "line?end.msh"},
      {"caf\xc3\xa9.msh", "caf??.msh"},
  };
  write_file("show.pas", "program show;\n{$I pontr.inc}\nbegin\n  WriteLn(pontr[31]);\nend.\n");
  for (const auto& c : cases) {
    write_file(c.path, read_file("arrow.msh"));
    const std::string pascal = export_to("./" + c.path, "pascal", "pontr.inc");
    EXPECT_EQ(
        pascal.substr(0, pascal.find('\r')),
        "{ " + c.shown + ": 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost }");
    EXPECT_EQ(shell(std::string(KERVO_FPC) + " -Mtp -v0 -FE. show.pas"), 0)
        << read_file("tool.log");
    const std::string nasm = export_to(c.path, "nasm", "pointer.asm");
    EXPECT_EQ(nasm.substr(0, nasm.find('\r')),
              "; " + c.shown + ": 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost");
    EXPECT_EQ(shell(std::string(KERVO_NASM) + " -f bin -o pointer.bin pointer.asm"), 0)
        << read_file("tool.log");
  }
}

// Without -o each format writes its own name in the current folder, the bytes -o would give:
// no two formats of one pointer, nor one include of several, overwrite each other.
TEST_F(MshDosExport, WithoutAnOutputEachFormatHasItsOwnName) {
  shapes();
  ASSERT_EQ(::mkdir("given", 0755), 0);
  const struct {
    std::vector<std::string> files;
    std::string format;
    std::vector<std::string> names;
  } cases[] = {
      {{"arrow.msh"}, "c", {"arrow.h"}},
      {{"arrow.msh"}, "nasm", {"arrow.asm"}},
      {{"arrow.msh"}, "masm", {"arrow.inc"}},
      {{"arrow.msh"}, "pascal", {"arrow.pas"}},
      {{"arrow.msh"}, "basic", {"arrow.bas"}},
      {{"arrow.msh"}, "xbm", {"arrow.xbm", "arrow_mask.xbm"}},
      {{"arrow.msh"}, "xcursor", {"arrow.xcursor"}},
      {{"arrow.msh"}, "png", {"arrow.png"}},
      {{"arrow.msh", "mixed.msh"}, "nasm", {"pointers.asm"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    args.insert(args.end(), {"--format", c.format});
    const Ran r = run_msh(args);
    ASSERT_EQ(r.status, 0) << c.format << ": " << r.err;
    std::vector<std::string> defaults;
    for (const std::string& name : c.names) defaults.push_back(read_file(name));
    // The same name elsewhere: an XBM's names inside it come from its file's.
    const std::string given = "given/" + c.names.front();
    args.insert(args.end(), {"-o", given});
    ASSERT_EQ(run_msh(args).status, 0) << c.format;
    EXPECT_EQ(defaults.front(), read_file(given)) << c.format;
    for (const std::string& name : c.names) std::remove(name.c_str());
  }
}

}  // namespace
}  // namespace kervo::msh::test
