// kervo_sdl_floor: the least that an SDL2 program showing the editor's picture costs, the floor
// the end-to-end bench sets beside the editor. A 640 x 480 screen of 4-bit pixel values, shown
// through the 16-colour palette at 2x in a 1280 x 960 window; a press paints a 14 x 14 square
// under the pointer; the screen is presented only when it changed, and the loop sleeps until
// the next event. Nothing else: no emulated PC, no pointer of its own.
//
// Usage: kervo_sdl_floor [--soft]
//   --soft  SDL's software renderer, without OpenGL, as the editor's window draws
// Ends when the window is closed or on SIGTERM.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kWidth = 640, kHeight = 480, kScale = 2;

// The default EGA/VGA palette, 0xAARRGGBB.
constexpr std::array<uint32_t, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

uint8_t screen[kHeight][kWidth];

void fill(int x0, int y0, int w, int h, uint8_t colour) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) screen[y][x] = colour;
}

// Something like the editor's screen: a bar of the 16 colours and a 16 x 16 grid of white cells.
void draw_start() {
  std::memset(screen, 1, sizeof screen);
  fill(8, 8, 624, 24, 7);
  for (int i = 0; i < 16; ++i) fill(16 + i * 38, 12, 30, 16, static_cast<uint8_t>(i));
  fill(40, 60, 16 * 20 + 1, 16 * 20 + 1, 8);
  for (int cy = 0; cy < 16; ++cy)
    for (int cx = 0; cx < 16; ++cx) fill(41 + cx * 20, 61 + cy * 20, 19, 19, 15);
}

void present(SDL_Renderer* renderer, SDL_Texture* texture) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * pitch);
    for (int x = 0; x < kWidth; ++x) row[x] = kPalette[screen[y][x] & 15];
  }
  SDL_UnlockTexture(texture);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  const bool soft = argc == 2 && std::strcmp(argv[1], "--soft") == 0;
  if (argc > 2 || (argc == 2 && !soft)) {
    std::fprintf(stderr, "usage: kervo_sdl_floor [--soft]\n");
    return 2;
  }
  if (soft) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kervo_sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("kervo_sdl_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       kWidth * kScale, kHeight * kScale, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "kervo_sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);

  draw_start();
  bool changed = true;
  for (;;) {
    SDL_Event e;
    for (bool got = SDL_WaitEvent(&e) != 0; got; got = SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_QUIT) {
        SDL_Quit();
        return 0;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        fill(e.button.x - 7, e.button.y - 7, 14, 14, 14);
        changed = true;
      }
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) changed = true;
    }
    if (changed) present(renderer, texture);
    changed = false;
  }
}
