// The bare SDL program the start-up figures are measured against (bash bench/budget.sh): SDL's
// video, a 477 x 848 OpenGL window with the game's renderer flags, one cleared frame presented and
// its wall-clock time printed the way `fizzlemoor --startup-times` prints its own, then out.
// Linked against SDL2 alone: what any SDL program pays before its first frame.
// With `--idle SECONDS` it then goes on clearing and presenting the window 60 times a second for
// that long, paced as the game paces its frames: the loop the game's CPU at rest is held against.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  double idleSeconds = 0;
  if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) idleSeconds = std::atof(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: no video (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 477, 848,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_window: no window or renderer (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 200, 230, 250, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  using namespace std::chrono;
  std::printf("startup first-frame-at=%.6f\n",
              double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6);
  std::fflush(stdout);
  const uint64_t freq = SDL_GetPerformanceFrequency(), frameTicks = freq / 60;
  const uint64_t end = SDL_GetPerformanceCounter() + uint64_t(idleSeconds * double(freq));
  uint64_t next = SDL_GetPerformanceCounter() + frameTicks;
  while (SDL_GetPerformanceCounter() < end) {
    while (SDL_PollEvent(&e)) {
    }
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(uint32_t((next - now) * 1000 / freq));
    next += frameTicks;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
