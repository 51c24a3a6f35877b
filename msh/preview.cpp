#include "msh/preview.h"

#include <vector>

#include "gui/gui.h"
#include "host/scripted/scripted_host.h"
#include "input/input.h"
#include "msh/editor_screen.h"
#include "msh/preview_layout.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace kervo::msh {

namespace {

using preview::Point;

Rect tile_rect(Point p, int w, int h) {
  return {p.x, p.y, p.x + w - 1, p.y + h - 1};
}

// The backgrounds of the top row, with the pointer hidden, at their places in the picture.
void draw_backgrounds(const std::vector<uint8_t>& editor_corner) {
  using namespace preview;
  setfillstyle(SOLID_FILL, 0);
  bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  for (int c = 0; c < 16; ++c) {
    const Point t = colour_tile(c);
    setfillstyle(SOLID_FILL, c);
    bar(t.x, t.y, t.x + kTile - 1, t.y + kTile - 1);
  }
  // Under pointer column c lies colour c.
  const Point s = stripes_tile();
  for (int x = 0; x < kTile; ++x) {
    setfillstyle(SOLID_FILL, (x - kInset + 16) % 16);
    bar(s.x + x, s.y, s.x + x, s.y + kTile - 1);
  }
  const Point e = editor_tile();
  putimage(e.x, e.y, editor_corner.data(), COPY_PUT, editor_corner.size());
}

void put_pointer_at(Point top_left, HotSpot hot) {
  placemouse(static_cast<int16_t>(top_left.x + hot.x), static_cast<int16_t>(top_left.y + hot.y));
}

// The kTile square around the pointer, composed and enlarged by pixel replication, with the
// hot spot's pixel outlined.
void enlarge(const Machine& pc, Point pointer, HotSpot hot, int scale, Point view, Image* out) {
  using namespace preview;
  uint32_t area[kTile * kTile];
  const Point from{pointer.x - kInset, pointer.y - kInset};
  pc.compose(tile_rect(from, kTile, kTile), area, kTile);
  for (int y = 0; y < kTile * scale; ++y) {
    uint32_t* row = &out->argb[static_cast<size_t>((view.y + y) * out->width + view.x)];
    for (int x = 0; x < kTile * scale; ++x) row[x] = area[(y / scale) * kTile + x / scale];
  }
  const Point h = enlarged_pixel(view, scale, hot.y, hot.x);
  for (int i = 0; i < scale; ++i) {
    for (const Point p : {Point{h.x + i, h.y}, Point{h.x + i, h.y + scale - 1}, Point{h.x, h.y + i},
                          Point{h.x + scale - 1, h.y + i}}) {
      out->argb[static_cast<size_t>(p.y * out->width + p.x)] = kHotSpotMark;
    }
  }
}

}  // namespace

bool render_preview(const Shape& shape, HotSpot hot, int scale, ScreenPalette palette, Image* out,
                    std::string* reason) {
  using namespace preview;
  ScriptedHost host;
  Machine pc(host);
  if (!run_editor_to_start_screen(reason)) return false;
  load_palette(palette);  // over the one the editor loaded

  hidemouse();
  std::vector<uint8_t> corner(imagesize(0, 0, kEditorWidth - 1, kEditorHeight - 1));
  getimage(0, 0, kEditorWidth - 1, kEditorHeight - 1, corner.data());
  draw_backgrounds(corner);
  const auto words = shape.words();
  new_ms_cursor(words.data(), static_cast<int16_t>(hot.x), static_cast<int16_t>(hot.y));
  showmouse();

  out->width = preview::width(scale);
  out->height = preview::height(scale);
  out->argb.assign(static_cast<size_t>(out->width) * out->height, kBackground);
  auto compose_tile = [&](Point tile, Point pointer, int w, int h) {
    put_pointer_at(pointer, hot);
    pc.compose(tile_rect(tile, w, h), &out->argb[static_cast<size_t>(tile.y * out->width + tile.x)],
               static_cast<size_t>(out->width));
  };
  for (int c = 0; c < 16; ++c) {
    compose_tile(colour_tile(c), pointer_at(colour_tile(c)), kTile, kTile);
  }
  compose_tile(stripes_tile(), pointer_at(stripes_tile()), kTile, kTile);
  compose_tile(editor_tile(), editor_pointer(), kEditorWidth, kEditorHeight);

  put_pointer_at(pointer_at(stripes_tile()), hot);
  enlarge(pc, pointer_at(stripes_tile()), hot, scale, enlarged_stripes(), out);
  put_pointer_at(editor_pointer(), hot);
  enlarge(pc, editor_pointer(), hot, scale, enlarged_editor(scale), out);
  return true;
}

}  // namespace kervo::msh
