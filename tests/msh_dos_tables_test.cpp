#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/export.h"
#include "tests/msh_support.h"
#include "tests/support.h"

// The DOS tables with their names and hot spots, one file or several, checked by the compilers
// and assemblers that take them: GCC as C89 and C99, the C++ compiler, NASM and Free Pascal.
namespace kervo::msh::test {
namespace {

using kervo::test::read_file;
using Words = std::array<uint16_t, 32>;

// What a program sees of one table: its name, its words and, when given, its hot spot.
struct Table {
  std::string name;
  Words words;
  std::optional<HotSpot> hot;
};

// Three pointers whose words differ in every nibble and from each other's.
Words fixture_words(int seed) {
  Words w{};
  for (size_t i = 0; i < 32; ++i) {
    w[i] = static_cast<uint16_t>((0x0123 * (i + 1) ^ 0x8421 * (31 - i)) + 0x1111 * seed);
  }
  return w;
}

class MshDosTables : public kervo::test::Sandbox {
 protected:
  MshDosTables() {
    for (int i = 0; i < 3; ++i) write_file(kFiles[i], cursortext(Shape::from_words(words(i))));
  }

  static Words words(int i) { return fixture_words(i + 1); }

  static int shell(const std::string& command) {
    return std::system((command + " >tool.log 2>&1").c_str());
  }

  // Exports with the arguments given after the files, which must work and say nothing.
  std::string exported(const std::vector<std::string>& files, const std::string& format,
                       const std::vector<std::string>& options, const std::string& out) {
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), {"--format", format, "-o", out});
    args.insert(args.end(), options.begin(), options.end());
    const Ran r = run_msh(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    return read_file(out);
  }

  // What the programs below print: for each table, its hot spot when it has one, then its words.
  static std::string printed(const std::vector<Table>& tables) {
    std::ostringstream t;
    for (const Table& table : tables) {
      if (table.hot) t << table.hot->x << ' ' << table.hot->y << '\n';
      for (uint16_t w : table.words) t << w << '\n';
    }
    return t.str();
  }

  // A C program that includes the header twice (its guard must hold), checks that each table
  // is 64 bytes and prints it; built by GCC as C89 and as C99 and by the C++ compiler with every
  // warning an error, and run.
  void check_c(const std::vector<Table>& tables) {
    ASSERT_STRNE(KERVO_CC, "") << "no C compiler: scripts/setup.sh installs gcc";
    std::string main = "#include \"pointer.h\"\n#include \"pointer.h\"\n#include <stdio.h>\n";
    main += "int main(void) {\n  int i;\n";
    for (const Table& t : tables) {
      main += "  if (sizeof " + t.name + " != 64) return 1;\n";
      if (t.hot) {
        main += "  printf(\"%d %d\\n\", " + t.name + "_HOTX, " + t.name + "_HOTY);\n";
      }
      main += "  for (i = 0; i < 32; ++i) printf(\"%u\\n\", (unsigned)" + t.name + "[i]);\n";
    }
    main += "  return 0;\n}\n";
    write_file("main.c", main);
    const std::string strict = " -Wall -Wextra -pedantic -Werror ";
    for (const std::string& compiler :
         {std::string(KERVO_CC) + " -std=c89" + strict + "main.c",
          std::string(KERVO_CC) + " -std=c99" + strict + "main.c",
          std::string(KERVO_CXX) + " -std=c++98" + strict + "-x c++ main.c"}) {
      ASSERT_EQ(shell(compiler + " -o main"), 0) << compiler << "\n" << read_file("tool.log");
      ASSERT_EQ(shell("./main"), 0) << compiler << ": a table is not 64 bytes";
      EXPECT_EQ(read_file("tool.log"), printed(tables)) << compiler;
    }
  }

  // NASM assembles a program that includes the tables, puts each table's hot spot after all the
  // tables and then each table's address: the bytes are the words, low byte first, the hot
  // spots and 0, 64, 128...
  void check_nasm(const std::vector<Table>& tables) {
    std::string program = "%include \"pointer.inc\"\n";
    std::string want;
    auto word = [&want](unsigned w) {
      want += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    };
    for (const Table& t : tables) {
      for (uint16_t w : t.words) word(w);
    }
    for (size_t i = 0; i < tables.size(); ++i) {
      const Table& t = tables[i];
      if (t.hot) {
        program += "        dw " + t.name + "_HOTX, " + t.name + "_HOTY\n";
        word(static_cast<unsigned>(t.hot->x));
        word(static_cast<unsigned>(t.hot->y));
      }
    }
    for (size_t i = 0; i < tables.size(); ++i) {
      program += "        mov dx, " + tables[i].name + "\n";
      want += "\xBA";
      word(static_cast<unsigned>(64 * i));
    }
    write_file("main.asm", program);
    ASSERT_EQ(shell(std::string(KERVO_NASM) + " -f bin -o main.bin main.asm"), 0)
        << read_file("tool.log");
    EXPECT_EQ(read_file("main.bin"), want);
  }

  // Free Pascal in Turbo Pascal mode compiles a program that includes the constants and prints
  // them.
  void check_pascal(const std::vector<Table>& tables) {
    ASSERT_STRNE(KERVO_FPC, "") << "Free Pascal is missing: scripts/setup.sh installs fp-compiler";
    std::string program = "program show;\n{$I pointer.inc}\nvar i: Integer;\nbegin\n";
    for (const Table& t : tables) {
      if (t.hot) program += "  WriteLn(" + t.name + "_HOTX, ' ', " + t.name + "_HOTY);\n";
      program += "  for i := 0 to 31 do WriteLn(" + t.name + "[i]);\n";
    }
    write_file("show.pas", program + "end.\n");
    ASSERT_EQ(shell(std::string(KERVO_FPC) + " -Mtp -v0 -FE. show.pas"), 0)
        << read_file("tool.log");
    ASSERT_EQ(shell("./show"), 0);
    EXPECT_EQ(read_file("tool.log"), printed(tables));
  }

  void check_all(const std::vector<std::string>& files, const std::vector<std::string>& options,
                 const std::vector<Table>& tables) {
    exported(files, "c", options, "pointer.h");
    check_c(tables);
    exported(files, "nasm", options, "pointer.inc");
    check_nasm(tables);
    exported(files, "pascal", options, "pointer.inc");
    check_pascal(tables);
  }

  static constexpr const char* kFiles[3] = {"hand.msh", "busy.msh", "big_arrow.msh"};
};

TEST_F(MshDosTables, OneTableWithAndWithoutNameAndHotSpot) {
  const std::string longest(31, 'q');
  const struct {
    std::vector<std::string> options;
    Table table;
  } cases[] = {
      {{}, {"pontr", words(0), std::nullopt}},
      {{"--name", "hand"}, {"hand", words(0), std::nullopt}},
      {{"--hotspot", "5,0"}, {"pontr", words(0), HotSpot{5, 0}}},
      {{"--name", "Hand_2", "--hotspot", "15,9"}, {"Hand_2", words(0), HotSpot{15, 9}}},
      {{"--name", longest, "--hotspot", "0,15"}, {longest, words(0), HotSpot{0, 15}}},
      {{"--hotspot", "pontr=3,4"}, {"pontr", words(0), HotSpot{3, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table.name);
    check_all({"hand.msh"}, c.options, {c.table});
  }
}

TEST_F(MshDosTables, SeveralFilesGiveATableEachNamedAfterItsFile) {
  const std::vector<std::string> files(std::begin(kFiles), std::end(kFiles));
  check_all(files, {},
            {{"hand", words(0), {}}, {"busy", words(1), {}}, {"big_arrow", words(2), {}}});
  check_all(files, {"--hotspot", "big_arrow=1,2", "--hotspot", "hand=5,0"},
            {{"hand", words(0), HotSpot{5, 0}},
             {"busy", words(1), std::nullopt},
             {"big_arrow", words(2), HotSpot{1, 2}}});
}

// Names that come close to a reserved word but are none, in any language: each compiles.
TEST_F(MshDosTables, NamesNearReservedWordsServe) {
  for (const std::string name : {"movx", "Auto", "ax1", "begin2", "x", "wordy", "eax_"}) {
    SCOPED_TRACE(name);
    check_all({"hand.msh"}, {"--name", name, "--hotspot", "1,1"},
              {{name, words(0), HotSpot{1, 1}}});
  }
}

// A file's base name, without its extension, becomes the table's name, its other characters
// '_'; QuickBASIC takes no '_', so there they are left out.
TEST_F(MshDosTables, FileNamesMadeTableNames) {
  write_file("my-arrow.v2.msh", read_file("hand.msh"));
  std::filesystem::create_directory("sub");
  write_file("sub/busy2.msh", read_file("busy.msh"));
  const std::vector<std::string> files = {"my-arrow.v2.msh", "sub/busy2.msh"};
  exported(files, "nasm", {"--hotspot", "my_arrow_v2=2,3"}, "pointer.inc");
  check_nasm({{"my_arrow_v2", words(0), HotSpot{2, 3}}, {"busy2", words(1), {}}});
  const std::string basic = exported({"my-arrow.v2.msh", "big_arrow.msh"}, "basic",
                                     {"--hotspot", "bigarrow=7,8"}, "p.bas");
  EXPECT_NE(basic.find("\r\nmyarrowv2:\r\nDATA "), std::string::npos) << basic;
  EXPECT_NE(basic.find("\r\nCONST bigarrowHOTX = 7\r\nCONST bigarrowHOTY = 8\r\nbigarrow:\r\n"),
            std::string::npos)
      << basic;
}

// The formats no compiler here takes, whole: MASM's label and equ, QuickBASIC's CONST, label and
// DATA lines of eight; the constants before the table; an empty line between tables.
TEST_F(MshDosTables, MasmAndBasicWithNamesAndHotSpots) {
  const Words clear{};
  write_file("blank.msh", cursortext(Shape::from_words(clear)));
  write_file("a.msh", cursortext(Shape::from_words(clear)));
  EXPECT_EQ(exported({"blank.msh", "a.msh"}, "masm", {"--hotspot", "blank=5,0"}, "p.asm"),
            "; blank.msh: 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost\r\n"
            "blank_HOTX equ 5\r\n"
            "blank_HOTY equ 0\r\n"
            "blank   dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "\r\n"
            "; a.msh: 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost\r\n"
            "a       dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n"
            "        dw 00000h, 00000h, 00000h, 00000h\r\n");
  EXPECT_EQ(exported({"blank.msh"}, "basic", {"--name", "Clear2", "--hotspot", "15,1"}, "p.bas"),
            "' blank.msh: 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost\r\n"
            "CONST Clear2HOTX = 15\r\n"
            "CONST Clear2HOTY = 1\r\n"
            "Clear2:\r\n"
            "DATA &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000\r\n"
            "DATA &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000\r\n"
            "\r\n"
            "DATA &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000\r\n"
            "DATA &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000, &H0000\r\n");
}

TEST_F(MshDosTables, TheCHeaderWhole) {
  const Words clear{};
  write_file("blank.msh", cursortext(Shape::from_words(clear)));
  EXPECT_EQ(exported({"blank.msh"}, "c", {"--hotspot", "2,3"}, "clear.h"),
            "#ifndef KERVO_PONTR_H\r\n"
            "#define KERVO_PONTR_H\r\n"
            "\r\n"
            "/* blank.msh: 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost */\r\n"
            "#define pontr_HOTX 2\r\n"
            "#define pontr_HOTY 3\r\n"
            "unsigned short pontr[32] = {\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000,\r\n"
            "    0x0000, 0x0000, 0x0000, 0x0000\r\n"
            "};\r\n"
            "\r\n"
            "#endif\r\n");
}

// Every bad name, hot spot and clash is bad usage, said on one line, and nothing is written.
TEST_F(MshDosTables, BadNamesHotSpotsAndClashesWriteNothing) {
  write_file("HAND.msh", read_file("hand.msh"));
  write_file("9lives.msh", read_file("hand.msh"));
  write_file("int.msh", read_file("hand.msh"));
  write_file("hand_HOTX.msh", read_file("hand.msh"));
  std::filesystem::create_directory("sub");
  write_file("sub/hand.msh", read_file("hand.msh"));
  const std::string shape =
      "a table's name is a letter, then letters, digits or '_', at most 31 characters";
  const std::string reserved =
      " reserves it: a table's name is no word that C, NASM, MASM, Pascal or QuickBASIC reserves";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"hand.msh", "--format", "c", "--name", "9lives"}, "--name '9lives': " + shape},
      {{"hand.msh", "--format", "c", "--name", "_hand"}, "--name '_hand': " + shape},
      {{"hand.msh", "--format", "c", "--name", "my-hand"}, "--name 'my-hand': " + shape},
      {{"hand.msh", "--format", "c", "--name", ""}, "--name '': " + shape},
      {{"hand.msh", "--format", "c", "--name", "h\xc3\xa4nd"}, "--name 'h\xc3\xa4nd': " + shape},
      {{"hand.msh", "--format", "c", "--name", std::string(32, 'q')},
       "--name '" + std::string(32, 'q') + "': " + shape},
      {{"hand.msh", "--format", "nasm", "--name", "int"}, "--name 'int': C" + reserved},
      {{"hand.msh", "--format", "nasm", "--name", "class"}, "--name 'class': C" + reserved},
      {{"hand.msh", "--format", "pascal", "--name", "far"}, "--name 'far': C" + reserved},
      {{"hand.msh", "--format", "c", "--name", "ax"}, "--name 'ax': NASM" + reserved},
      {{"hand.msh", "--format", "c", "--name", "Times"}, "--name 'Times': NASM" + reserved},
      {{"hand.msh", "--format", "c", "--name", "OFFSET"}, "--name 'OFFSET': MASM" + reserved},
      {{"hand.msh", "--format", "c", "--name", "Begin"}, "--name 'Begin': Pascal" + reserved},
      {{"hand.msh", "--format", "c", "--name", "word"}, "--name 'word': NASM" + reserved},
      {{"hand.msh", "--format", "c", "--name", "Wend"}, "--name 'Wend': QuickBASIC" + reserved},
      {{"hand.msh", "--format", "basic", "--name", "my_hand"},
       "--name 'my_hand': QuickBASIC takes no '_' in a name: it continues a line there"},
      {{"hand.msh", "--format", "basic", "--name", "FNhand"},
       "--name 'FNhand': QuickBASIC takes a name that begins with FN for a DEF FN function's"},
      {{"hand.msh", "--format", "c", "--hotspot", "16,0"},
       "--hotspot wants X,Y, each from 0 to 15, or NAME=X,Y, not '16,0'"},
      {{"hand.msh", "--format", "c", "--hotspot", "pontr=1"},
       "--hotspot wants X,Y, each from 0 to 15, or NAME=X,Y, not 'pontr=1'"},
      {{"hand.msh", "--format", "c", "--hotspot", "hand=1,1"},
       "--hotspot 'hand=1,1': no table is named 'hand' (the tables: pontr)"},
      {{"hand.msh", "--format", "c", "--hotspot", "1,1", "--hotspot", "2,2"},
       "--hotspot gives the hot spot of 'pontr' twice"},
      {{"hand.msh", "busy.msh", "--format", "nasm", "--hotspot", "1,1"},
       "--hotspot '1,1': with several files, give NAME=X,Y, the name of a table first"},
      {{"hand.msh", "busy.msh", "--format", "nasm", "--hotspot", "hand=1,1", "--hotspot",
        "hand=2,2"},
       "--hotspot gives the hot spot of 'hand' twice"},
      {{"hand.msh", "busy.msh", "--format", "nasm", "--hotspot", "Hand=1,1"},
       "--hotspot 'Hand=1,1': no table is named 'Hand' (the tables: hand, busy)"},
      {{"hand.msh", "busy.msh", "--format", "c", "--name", "x"},
       "--name names the table of one file; with several, each table is named after its file"},
      {{"hand.msh", "sub/hand.msh", "--format", "pascal"},
       "hand.msh and sub/hand.msh both give the table name 'hand'"},
      {{"hand.msh", "hand.msh", "--format", "pascal"},
       "hand.msh and hand.msh both give the table name 'hand'"},
      {{"hand.msh", "HAND.msh", "--format", "c"},
       "hand.msh gives the table name 'hand' and HAND.msh the table name 'HAND', one name where "
       "case does not count"},
      {{"hand.msh", "hand_HOTX.msh", "--format", "c", "--hotspot", "hand=1,1"},
       "hand.msh gives the hot spot constant 'hand_HOTX' and hand_HOTX.msh the table name "
       "'hand_HOTX'"},
      {{"hand.msh", "9lives.msh", "--format", "masm"},
       "9lives.msh: its name makes no table name ('9lives'): " + shape},
      {{"int.msh", "hand.msh", "--format", "masm"},
       "int.msh: its name makes no table name ('int'): C" + reserved},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"export", "-o", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = run_msh(args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, "kervo-msh: export: " + c.message + " (see 'kervo-msh export --help')\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists("out.txt")) << c.message;
  }
}

}  // namespace
}  // namespace kervo::msh::test
