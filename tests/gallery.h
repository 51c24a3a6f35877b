#pragma once

#include <string>

#include "editor/editor.h"
#include "platform/desktop/png.h"
#include "platform/pointer_shape.h"
#include "tests/editor_script.h"

// The gallery in data/pointers/: the classic pointers, each painted through the editor's menus
// and saved with File, Save.
namespace kervo::test {

// Each picture row: B black, W white, . transparent, R inverted.
struct Pointer {
  const char* name;
  int x, y;  // the hot spot
  const char* rows[16];
};

inline const Pointer kGallery[] = {
    {"arrow",
     0,
     0,
     {"B...............", "BB..............", "BWB.............", "BWWB............",
      "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
      "BWWWWWWWB.......", "BWWWWWWWWB......", "BWWWWWBBBBB.....", "BWWBWWB.........",
      "BWB.BWWB........", "BB..BWWB........", "B....BWWB.......", ".....BWWB......."}},
    {"hourglass",
     7,
     7,
     {"BBBBBBBBBBBBBBB.", ".BWWWWWWWWWWWB..", ".BWWWWWWWWWWWB..", "..BWWWWWWWWWB...",
      "...BWWWWWWWB....", "....BWWWWWB.....", ".....BWWWB......", "......BWB.......",
      "......BWB.......", ".....BWWWB......", "....BWWBWWB.....", "...BWWBBBWWB....",
      "..BWWBBBBBWWB...", ".BWBBBBBBBBBWB..", ".BWWWWWWWWWWWB..", "BBBBBBBBBBBBBBB."}},
    {"crosshair",
     7,
     7,
     {".......R........", ".......R........", ".......R........", ".......R........",
      ".......R........", ".......R........", "................", "RRRRRR.R.RRRRRR.",
      "................", ".......R........", ".......R........", ".......R........",
      ".......R........", ".......R........", ".......R........", "................"}},
    {"hand",
     5,
     0,
     {".....BB.........", "....BWWB........", "....BWWB........", "....BWWB........",
      "....BWWBBB......", "....BWWBWWBBB...", "....BWWBWWBWWBB.", "BBB.BWWBWWBWWBWB",
      "BWWBBWWWWWWWWBWB", "BWWWBWWWWWWWWWWB", ".BWWWWWWWWWWWWWB", "..BWWWWWWWWWWWWB",
      "..BWWWWWWWWWWWB.", "...BWWWWWWWWWWB.", "....BWWWWWWWWB..", "....BBBBBBBBBB.."}},
    {"ibeam",
     7,
     8,
     {"....RRR.RRR.....", ".......R........", ".......R........", ".......R........",
      ".......R........", ".......R........", ".......R........", ".......R........",
      ".......R........", ".......R........", ".......R........", ".......R........",
      ".......R........", ".......R........", ".......R........", "....RRR.RRR....."}},
    {"move",
     7,
     7,
     {".......B........", "......BWB.......", ".....BWWWB......", ".....BBWBB......",
      "......BWB.......", "..BB..BWB..BB...", ".BWBBBBWBBBBWB..", "BWWWWWWWWWWWWWB.",
      ".BWBBBBWBBBBWB..", "..BB..BWB..BB...", "......BWB.......", ".....BBWBB......",
      ".....BWWWB......", "......BWB.......", ".......B........", "................"}},
};

// What each cell letter stands for, and its item in the Effects menu (-1: a cell starts so).
struct Kind {
  char cell;
  int item;
  Pixel pixel;
};
inline constexpr Kind kKinds[] = {{'B', 0, Pixel::Black},
                                  {'W', 1, Pixel::White},
                                  {'R', 3, Pixel::Inverted},
                                  {'.', -1, Pixel::Transparent}};

// Paints the pointer, a paint colour at a time, and saves it as NAME.msh.
inline void paint_and_save(ScriptedHost& host, const Pointer& p) {
  for (const Kind& k : kKinds) {
    if (k.item < 0) continue;
    effect(host, k.item);
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) {
        if (p.rows[r][c] == k.cell) paint(host, r, c);
      }
    }
  }
  save_as(host, p.name);
}

// The editor run on host to paint the pointer and save it: the bytes of the file it saved.
inline std::string saved_by_the_editor(ScriptedHost& host, const Pointer& p) {
  paint_and_save(host, p);
  run_scripted(kervo_main);
  return read_file(std::string(p.name) + ".msh");
}

// The table of hot spots that goes beside the files.
inline std::string hotspot_table() {
  std::string t =
      "# The hot spot of each pointer, from its top-left pixel, as kervo-msh --hotspot X,Y takes "
      "it.\n# pointer   x  y\n";
  for (const Pointer& p : kGallery) {
    std::string line = p.name;
    line.resize(10, ' ');
    t += line + " " + std::to_string(p.x) + "  " + std::to_string(p.y) + "\n";
  }
  return t;
}

// The pointer as the driver draws it over cyan, colour 3 of the default palette, where each kind
// of pixel looks different (inverted ones light red, colour 12), with a margin of 4 pixels,
// enlarged 6 times.
inline Image gallery_view(const Shape& shape) {
  constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kCyan = 0x00AAAA, kLightRed = 0xFF5555;
  constexpr int kScale = 6, kMargin = 4, kSide = 16 + 2 * kMargin;
  Image view;
  view.width = view.height = kSide * kScale;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      const int c = x / kScale - kMargin, r = y / kScale - kMargin;
      uint32_t rgb = kCyan;
      if (c >= 0 && c < 16 && r >= 0 && r < 16) {
        const Pixel pixel = shape.at(r, c);
        if (pixel == Pixel::Black) rgb = kBlack;
        if (pixel == Pixel::White) rgb = kWhite;
        if (pixel == Pixel::Inverted) rgb = kLightRed;
      }
      view.argb.push_back(0xFF000000u | rgb);
    }
  }
  return view;
}

}  // namespace kervo::test
