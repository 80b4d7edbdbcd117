// The bare SDL program the memory figure is measured against (by hand, beside bench/budget.sh's
// peak memory line): SDL's offscreen driver with the OpenGL renderer at 720 x 1280, as the
// headless runs draw, one full-screen picture and 300 small ones drawn every frame for 700
// frames, each frame finished with glFinish. Linked against SDL2 alone.
//   /usr/bin/time -f %M build/bin/bare_draw      (peak resident KiB)
#include <SDL.h>

#include <cstdio>
#include <vector>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_draw: no video (%s)\n", SDL_GetError());
    return 1;
  }
  const int w = 720, h = 1280;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_draw: no window or renderer (%s)\n", SDL_GetError());
    return 1;
  }
  auto glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  auto makeTexture = [&](int tw, int th, uint8_t shade) {
    std::vector<uint8_t> px(size_t(tw) * size_t(th) * 4, shade);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (t) {
      SDL_UpdateTexture(t, nullptr, px.data(), tw * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
  };
  SDL_Texture* background = makeTexture(w, h, 200);
  SDL_Texture* piece = makeTexture(78, 78, 120);
  if (!background || !piece) {
    std::fprintf(stderr, "bare_draw: no texture (%s)\n", SDL_GetError());
    return 1;
  }
  for (int frame = 0; frame < 700; ++frame) {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    for (int i = 0; i < 300; ++i) {
      SDL_Rect r{(i * 37 + frame) % (w - 78), (i * 53) % (h - 78), 78, 78};
      SDL_RenderCopyEx(renderer, piece, nullptr, &r, double(i + frame), nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
    if (glFinish) glFinish();
  }
  SDL_DestroyTexture(piece);
  SDL_DestroyTexture(background);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
