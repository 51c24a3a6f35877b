#pragma once

#include <algorithm>

namespace kervo::msh::preview {

// Where things are in the preview picture, in its pixels. The top row is at full size and sits
// at the same place on the emulated screen where it is drawn: a tile for each of the 16
// colours, a tile of one-pixel stripes of all 16, and a corner of the editor's start screen.
// Below it, the stripes tile and the editor tile around the pointer, enlarged.
struct Point {
  int x;
  int y;
};

constexpr int kGap = 8;
constexpr int kTile = 24;         // a colour tile's side, and the side of what is enlarged
constexpr int kInset = 4;         // from a tile's top-left corner to the pointer's top-left pixel
constexpr int kEditorWidth = 96;  // the editor's corner: title bar, menu bar, client area
constexpr int kEditorHeight = 48;
constexpr Point kEditorPointer{16, 16};  // the pointer's top-left pixel in the editor's corner
constexpr unsigned kBackground = 0xFF404040u;
constexpr unsigned kHotSpotMark = 0xFFFF0000u;  // no colour of the palette is this red

constexpr Point colour_tile(int colour) {
  return {kGap + kTile * colour, kGap};
}
constexpr Point stripes_tile() {
  return {colour_tile(16).x + kGap, kGap};
}
constexpr Point editor_tile() {
  return {stripes_tile().x + kTile + kGap, kGap};
}
// The pointer's top-left pixel in each full-size tile.
constexpr Point pointer_at(Point tile) {
  return {tile.x + kInset, tile.y + kInset};
}
constexpr Point editor_pointer() {
  return {editor_tile().x + kEditorPointer.x, editor_tile().y + kEditorPointer.y};
}

constexpr int enlarged_top() {
  return kGap + kEditorHeight + kGap;
}
constexpr Point enlarged_stripes() {
  return {kGap, enlarged_top()};
}
constexpr Point enlarged_editor(int scale) {
  return {kGap + kTile * scale + kGap, enlarged_top()};
}
// The top-left of pointer pixel (row, column) in an enlarged view whose origin is given.
constexpr Point enlarged_pixel(Point view, int scale, int row, int column) {
  return {view.x + (kInset + column) * scale, view.y + (kInset + row) * scale};
}

constexpr int width(int scale) {
  return std::max(editor_tile().x + kEditorWidth, enlarged_editor(scale).x + kTile * scale) + kGap;
}
constexpr int height(int scale) {
  return enlarged_top() + kTile * scale + kGap;
}

}  // namespace kervo::msh::preview
