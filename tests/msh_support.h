#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "msh/commands.h"
#include "platform/pointer_shape.h"

namespace kervo::msh::test {

// What a run of the tool showed: its exit status and both streams.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// For the commands that must not open a window.
inline int no_window(const WindowSession&) {
  ADD_FAILURE() << "a window was opened";
  return -1;
}

inline Ran run_msh(const std::vector<std::string>& args, const WithWindow& window = no_window) {
  std::ostringstream out, err;
  Console io{out, err};
  const int status = run_tool(args, io, window);
  return {status, out.str(), err.str()};
}

// Starts the tool in a process of its own, as a shell would: its output and messages go nowhere
// unless prepare sets up its descriptors otherwise, and it has 30 seconds to finish. Its process
// id.
inline pid_t start_msh_apart(const std::function<void()>& prepare,
                             const std::vector<std::string>& args) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    prepare();
    ::alarm(30);
    Console io{std::cout, std::cerr};
    try {
      const int status = run_tool(args, io, no_window);
      std::cout.flush();
      ::_exit(status);
    } catch (...) {
      std::abort();  // as an exception out of main ends the program, never back into the test
    }
  }
  return pid;
}

// The same, waited for: its exit status, or -1 when it was killed, crashed or hung.
inline int run_msh_apart(const std::function<void()>& prepare,
                         const std::vector<std::string>& args) {
  int status = -1;
  ::waitpid(start_msh_apart(prepare, args), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string arrow_path() {
  return std::string(KERVO_SOURCE_DIR) + "/docs/arrow.msh";
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The 16 colours of the toolkit's palette as colors() leaves the registers, worked out by hand
// from the 6-bit values (standard EGA ones where colors() loads none).
constexpr uint32_t kToolkit[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFFFFA28E, 0xFFFF5151, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFFCFCFCF, 0xFF5555FF, 0xFF55FF55, 0xFFEFEFEF, 0xFFA2CBF3, 0xFF8E8E8E, 0xFFB2B2B2, 0xFFFFFFFF};

// The 16 colours of the default VGA palette of the 640 x 480 mode, as SHOW.COM shows them.
constexpr uint32_t kVga[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// What a pointer pixel of each kind shows over pixel value c in a palette: black and white
// their own colours, transparent c's colour, inverted the colour of c with all four bits
// flipped (the table by hand: 0 and 15, 1 and 14, ... 7 and 8).
constexpr int kFlipped[16] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
inline uint32_t shows(Pixel p, int c, const uint32_t* palette) {
  switch (p) {
    case Pixel::Black:
      return palette[0];
    case Pixel::White:
      return palette[15];
    case Pixel::Transparent:
      return palette[c];
    case Pixel::Inverted:
      return palette[kFlipped[c]];
  }
  return 0;
}

// The palettes of preview and try, by the option that picks them; the VGA's is the default.
struct PaletteCase {
  std::vector<std::string> option;
  const uint32_t* colours;  // 16 of them
};
inline std::vector<PaletteCase> palettes() {
  return {{{}, kVga}, {{"--palette", "vga"}, kVga}, {{"--palette", "editor"}, kToolkit}};
}

// A shape with all four kinds in every row: in the top half columns 0-3 black, 4-7 white, 8-11
// transparent, 12-15 inverted; in the bottom half the other way round.
constexpr const char* kMixedMsh =
    "unsigned int pontr[]={\r\n"
    "0x00ff, 0x00ff, 0x00ff, 0x00ff, \r\n"
    "0x00ff, 0x00ff, 0x00ff, 0x00ff, \r\n"
    "0xff00, 0xff00, 0xff00, 0xff00, \r\n"
    "0xff00, 0xff00, 0xff00, 0xff00, \r\n"
    "\r\n"
    "0x0f0f, 0x0f0f, 0x0f0f, 0x0f0f, \r\n"
    "0x0f0f, 0x0f0f, 0x0f0f, 0x0f0f, \r\n"
    "0xf0f0, 0xf0f0, 0xf0f0, 0xf0f0, \r\n"
    "0xf0f0, 0xf0f0, 0xf0f0, 0xf0f0};\r\n";
inline Pixel mixed(int row, int column) {
  static constexpr Pixel kHalves[2][4] = {
      {Pixel::Black, Pixel::White, Pixel::Transparent, Pixel::Inverted},
      {Pixel::Inverted, Pixel::Transparent, Pixel::White, Pixel::Black}};
  return kHalves[row < 8 ? 0 : 1][column / 4];
}

}  // namespace kervo::msh::test
