#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/msh_support.h"
#include "tests/support.h"

// The lines of docs/dos-programs.md that hand a table and its hot spot to the mouse driver, built
// as they stand with the gallery's pointers exported into one include: the C ones by GCC against
// stand-ins for the DOS compilers' headers, the Pascal one by Free Pascal against a stand-in Dos
// unit. Each stand-in prints what the driver would be given. (tests/dos/run.sh runs the NASM
// lines.)
namespace kervo::msh::test {
namespace {

using kervo::test::read_file;

std::string gallery() {
  return std::string(KERVO_SOURCE_DIR) + "/data/pointers/";
}

// The code blocks of one language in the page on DOS programs, up to its part on SHOW.COM, in
// order.
std::vector<std::string> doc_blocks(const std::string& language) {
  const std::string readme = read_file(std::string(KERVO_SOURCE_DIR) + "/docs/dos-programs.md");
  const size_t from = readme.find("# Into a DOS program in any language");
  const size_t to = readme.find("\n## ", from + 1);
  std::istringstream in(readme.substr(from, to - from));
  std::vector<std::string> blocks;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "```" && inside) {
      inside = false;
    } else if (line == "```" + language) {
      inside = true;
      blocks.emplace_back();
    } else if (inside) {
      blocks.back() += line + "\n";
    }
  }
  return blocks;
}

class DosProgramsDoc : public kervo::test::Sandbox {
 protected:
  // The gallery's six pointers in one file, each with the hot spot hotspots gives it.
  void export_gallery(const std::string& format, const std::string& out) {
    std::vector<std::string> args = {"export"};
    std::vector<std::string> hot;
    std::istringstream spots(read_file(gallery() + "hotspots"));
    std::string line;
    while (std::getline(spots, line)) {
      std::istringstream fields(line);
      std::string name, x, y;
      if (!(fields >> name >> x >> y) || name[0] == '#') continue;
      args.push_back(gallery() + name + ".msh");
      hot.insert(hot.end(), {"--hotspot", name + "=" + x + "," + y});
    }
    ASSERT_EQ(args.size(), 7u);
    args.insert(args.end(), {"--format", format, "-o", out});
    args.insert(args.end(), hot.begin(), hot.end());
    const Ran r = run_msh(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  static int shell(const std::string& command) {
    return std::system((command + " >tool.log 2>&1").c_str());
  }

  // Builds main.c with the page's block included, as C89 with every warning an error, runs it
  // and gives what it printed.
  static std::string built_and_run(const std::string& block, const std::string& stand_ins) {
    EXPECT_STRNE(KERVO_CC, "") << "no C compiler: scripts/setup.sh installs gcc";
    write_file("readme.c", block);
    write_file("main.c", "#include <stdio.h>\n#include <string.h>\n#include \"readme.c\"\n" +
                             stand_ins + "int main(void) {\n  sethand();\n  return 0;\n}\n");
    const std::string cc = std::string(KERVO_CC) + " -std=c89 -Wall -Wextra -pedantic -Werror -I.";
    if (shell(cc + " main.c -o main") != 0) return "does not build: " + read_file("tool.log");
    if (shell("./main") != 0) return "fails: " + read_file("tool.log");
    return read_file("tool.log");
  }

  // The hand's hot spot and words as the stand-ins print them.
  static std::string hand_given(bool words) {
    std::string t = "int 33h: ax 9, bx 5, cx 0\n";
    if (!words) return t;
    const std::string shape = read_file(gallery() + "hand.msh");
    // The words, as the .msh file writes them: "0x" and four digits each.
    for (size_t at = shape.find("0x"); at != std::string::npos; at = shape.find("0x", at + 1)) {
      t += std::to_string(std::stoul(shape.substr(at, 6), nullptr, 16)) + "\n";
    }
    return t;
  }
};

TEST_F(DosProgramsDoc, TheBlocksAreThere) {
  EXPECT_EQ(doc_blocks("c").size(), 2u);
  EXPECT_EQ(doc_blocks("pascal").size(), 1u);
  EXPECT_EQ(doc_blocks("nasm").size(), 1u);
  EXPECT_EQ(doc_blocks("basic").size(), 1u);
}

// Turbo C with the .msh file: its dos.h as far as the lines use it.
TEST_F(DosProgramsDoc, TurboCWithTheMshFile) {
  write_file("hand.msh", read_file(gallery() + "hand.msh"));
  write_file("dos.h",
             "#define far\n"
             "union REGS { struct { unsigned ax, bx, cx, dx, si, di, cflag, flags; } x; };\n"
             "struct SREGS { unsigned es, cs, ss, ds; };\n"
             "#define FP_SEG(fp) ((unsigned)((unsigned long)(fp) >> 16))\n"
             "#define FP_OFF(fp) ((unsigned)(unsigned long)(fp))\n"
             "int int86x(int n, union REGS* in, union REGS* out, struct SREGS* s);\n");
  EXPECT_EQ(built_and_run(doc_blocks("c").at(0),
                          "int int86x(int n, union REGS* in, union REGS* out, struct SREGS* s) {\n"
                          "  (void)out; (void)s;\n"
                          "  printf(\"int %xh: ax %u, bx %u, cx %u\\n\", n, in->x.ax, in->x.bx,\n"
                          "         in->x.cx);\n"
                          "  return 0;\n}\n"),
            hand_given(false));
}

// DJGPP with the C header: the stand-ins keep the first megabyte, and the driver's call reads
// the table where ES:DX point in it.
TEST_F(DosProgramsDoc, DjgppWithTheHeaderThroughTheTransferBuffer) {
  export_gallery("c", "pointers.h");
  write_file("dpmi.h",
             "typedef union { struct { unsigned short di, di_hi, si, si_hi, bp, bp_hi, res,\n"
             "  res_hi, bx, bx_hi, dx, dx_hi, cx, cx_hi, ax, ax_hi, flags, es, ds, fs, gs, ip,\n"
             "  cs, sp, ss; } x; } __dpmi_regs;\n"
             "int __dpmi_int(int vector, __dpmi_regs* regs);\n");
  write_file("go32.h", "extern unsigned long transfer_buffer;\n#define __tb transfer_buffer\n");
  std::filesystem::create_directory("sys");
  write_file("sys/movedata.h",
             "#include <stddef.h>\n"
             "void dosmemput(const void* buffer, size_t length, unsigned long offset);\n");
  EXPECT_EQ(
      built_and_run(doc_blocks("c").at(1),
                    "static unsigned char low[0x100000];\n"
                    "unsigned long transfer_buffer = 0x9A3C0;\n"
                    "void dosmemput(const void* buffer, size_t length, unsigned long at) {\n"
                    "  memcpy(low + at, buffer, length);\n}\n"
                    "int __dpmi_int(int n, __dpmi_regs* r) {\n"
                    "  const unsigned char* t = low + r->x.es * 16ul + r->x.dx;\n"
                    "  int i;\n"
                    "  printf(\"int %xh: ax %u, bx %u, cx %u\\n\", n, r->x.ax, r->x.bx,\n"
                    "         r->x.cx);\n"
                    "  for (i = 0; i < 32; ++i) printf(\"%u\\n\", t[2 * i] | t[2 * i + 1] << 8);\n"
                    "  return 0;\n}\n"),
      hand_given(true));
}

// Turbo Pascal: Free Pascal in its mode, with a Dos unit of Registers and Intr.
TEST_F(DosProgramsDoc, TurboPascalWithTheConstants) {
  ASSERT_STRNE(KERVO_FPC, "") << "Free Pascal is missing: scripts/setup.sh installs fp-compiler";
  export_gallery("pascal", "pointers.inc");
  write_file("dos.pas",
             "unit Dos;\ninterface\n"
             "type Registers = record AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags: Word; end;\n"
             "procedure Intr(IntNo: Byte; var Regs: Registers);\n"
             "implementation\n"
             "procedure Intr(IntNo: Byte; var Regs: Registers);\n"
             "begin\n"
             "  WriteLn('int ', LowerCase(HexStr(IntNo, 2)), 'h: ax ', Regs.AX, ', bx ', Regs.BX,\n"
             "          ', cx ', Regs.CX);\n"
             "end;\nend.\n");
  write_file("readme.pas", "program readme;\n" + doc_blocks("pascal").at(0));
  ASSERT_EQ(shell(std::string(KERVO_FPC) + " -Mtp -v0 -Fu. -FE. readme.pas"), 0)
      << read_file("tool.log");
  ASSERT_EQ(shell("./readme"), 0);
  EXPECT_EQ(read_file("tool.log"), hand_given(false));
}

}  // namespace
}  // namespace kervo::msh::test
