// Cost of drawing a busy frame through our renderer against a bare SDL loop drawing the same quads
// on the same OpenGL renderer, offscreen at 720 x 1280: a full-screen background and 300 rotated,
// scaled, half-transparent 78 x 78 sprites. Each frame ends with glFinish so the GPU's work counts.
// Also the CPU time of one update tick of that scene (every sprite runs a rotation).
//
// Run: build/bin/bench_render            (prints the comparison, then the Google Benchmark runs)
//      build/bin/bench_render --compare-only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/backend/headless/FrameStats.h"
#include "engine/backend/headless/OffscreenTarget.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Nodes.h"

namespace {

constexpr int kW = 720, kH = 1280, kSprites = 300;

fz::Texture* pieceTexture() {
  std::vector<uint8_t> px(78 * 78 * 4);
  for (int y = 0; y < 78; ++y)
    for (int x = 0; x < 78; ++x) {
      uint8_t* p = &px[(y * 78 + x) * 4];
      float dx = x - 38.5f, dy = y - 38.5f;
      bool in = dx * dx + dy * dy < 38 * 38;
      p[0] = 240, p[1] = uint8_t(60 + y * 2), p[2] = uint8_t(40 + x), p[3] = in ? 255 : 0;
    }
  return fz::Texture::createWithRgba(78, 78, std::move(px), "bench piece");
}

fz::Texture* backgroundTexture() {
  std::vector<uint8_t> px(4 * 256);
  for (int y = 0; y < 256; ++y) px[y * 4] = 180, px[y * 4 + 1] = uint8_t(200 + y / 8), px[y * 4 + 2] = 250, px[y * 4 + 3] = 255;
  return fz::Texture::createWithRgba(1, 256, std::move(px), "bench sky");
}

/// The bench scene as the running scene; the director's frame is 720 x 1280.
void buildScene() {
  fz::Director* d = fz::Director::getInstance();
  d->reset();
  d->setFrameSize(kW, kH);
  d->setDesignResolutionSize(720, 1280);
  fz::Scene* scene = fz::Scene::create();
  fz::Sprite* sky = fz::Sprite::createWithTexture(backgroundTexture());
  sky->setAnchorPoint(fz::Vec2(0, 0));
  sky->setScale(720, 1280.0f / 256);
  scene->addChild(sky, -1);
  fz::Texture* piece = pieceTexture();
  fz::Random48::srand48(7);
  for (int i = 0; i < kSprites; ++i) {
    fz::Sprite* s = fz::Sprite::createWithTexture(piece);
    s->setPosition(float(fz::Random48::drand48() * 720), float(fz::Random48::drand48() * 1280));
    s->setRotation(float(fz::Random48::drand48() * 360));
    s->setScale(0.8f + float(fz::Random48::drand48()) * 0.6f);
    s->setOpacity(uint8_t(128 + fz::Random48::lrand48() % 128));
    s->runAction(fz::RepeatForever::create(fz::RotateBy::create(1.0f + float(i % 5), 360)));
    scene->addChild(s);
  }
  d->runWithScene(scene);
  d->tick(0);  // enters the scene, starts the actions
}

/// The same quads as SDL vertices in pixels, one 6-vertex group per quad, with their textures.
struct BareFrame {
  std::vector<SDL_Vertex> vertexArr;
  std::vector<SDL_Texture*> textureArr;  // one per quad
};

BareFrame bareFrameFrom(const fz::RenderQueue& q, SDL_Renderer* r, std::vector<SDL_Texture*>& owned) {
  BareFrame f;
  std::vector<std::pair<fz::Texture*, SDL_Texture*>> made;
  for (const fz::DrawCommand& c : q.getCommands()) {
    SDL_Texture* tex = nullptr;
    for (auto& [t, s] : made)
      if (t == c.texture) tex = s;
    if (!tex) {
      tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, c.texture->getPixelsWide(),
                              c.texture->getPixelsHigh());
      SDL_UpdateTexture(tex, nullptr, c.texture->getPixels().data(), c.texture->getPixelsWide() * 4);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      made.emplace_back(c.texture, tex);
      owned.push_back(tex);
    }
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
      const fz::Vertex& v = q.getVertices()[c.firstVertex + i];
      f.vertexArr.push_back({{v.x, kH - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
    }
    f.textureArr.push_back(tex);
  }
  return f;
}

void drawBarePerQuad(SDL_Renderer* r, const BareFrame& f) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (size_t i = 0; i < f.textureArr.size(); ++i)
    SDL_RenderGeometry(r, f.textureArr[i], f.vertexArr.data() + i * 6, 6, nullptr, 0);
}

void drawBareOneCall(SDL_Renderer* r, const BareFrame& f) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  // The background, then all pieces (they share one texture) in a single call.
  SDL_RenderGeometry(r, f.textureArr[0], f.vertexArr.data(), 6, nullptr, 0);
  SDL_RenderGeometry(r, f.textureArr[1], f.vertexArr.data() + 6, int(f.vertexArr.size() - 6), nullptr, 0);
}

struct Bench {
  std::unique_ptr<fz::OffscreenTarget> target;
  BareFrame bare;
  std::vector<SDL_Texture*> owned;
};

Bench& bench() {
  static Bench* b = [] {
    auto* b = new Bench();
    buildScene();
    b->target = fz::OffscreenTarget::open(kW, kH);
    if (!b->target) return b;
    b->bare = bareFrameFrom(fz::Director::getInstance()->buildRenderQueue(), b->target->getRenderer()->getSdlRenderer(),
                            b->owned);
    return b;
  }();
  return *b;
}

void ourFrame(Bench& b) {
  fz::Director* d = fz::Director::getInstance();
  d->setRenderer(b.target->getRenderer());
  d->drawFrame();
  d->setRenderer(nullptr);
  b.target->getRenderer()->finish();
}

double median(std::vector<double> v) { return fz::FrameStats::quantile(std::move(v), 0.5); }

/// Interleaves the three ways frame by frame so that machine noise hits them alike.
int compare(int frames) {
  Bench& b = bench();
  if (!b.target) {
    std::fprintf(stderr, "bench_render: no offscreen target\n");
    return 1;
  }
  SDL_Renderer* r = b.target->getRenderer()->getSdlRenderer();
  std::vector<double> ours, perQuad, oneCall, tick;
  for (int i = 0; i < 20; ++i) ourFrame(b), drawBarePerQuad(r, b.bare), b.target->getRenderer()->finish();
  for (int i = 0; i < frames; ++i) {
    double t = fz::FrameStats::wallSeconds();
    ourFrame(b);
    ours.push_back(fz::FrameStats::wallSeconds() - t);

    t = fz::FrameStats::wallSeconds();
    drawBarePerQuad(r, b.bare);
    b.target->getRenderer()->finish();
    perQuad.push_back(fz::FrameStats::wallSeconds() - t);

    t = fz::FrameStats::wallSeconds();
    drawBareOneCall(r, b.bare);
    b.target->getRenderer()->finish();
    oneCall.push_back(fz::FrameStats::wallSeconds() - t);

    t = fz::FrameStats::threadCpuSeconds();
    fz::Director::getInstance()->tick(1.0f / 60);
    tick.push_back(fz::FrameStats::threadCpuSeconds() - t);
  }
  double o = median(ours), p = median(perQuad), c = median(oneCall);
  std::printf("renderer %s, %d x %d, %d sprites + background, %d frames, median per frame:\n",
              b.target->getRenderer()->getName().c_str(), kW, kH, kSprites, frames);
  std::printf("  ours (queue + draw + glFinish)   %.3f ms  (%d SDL_RenderGeometry calls)\n", o * 1e3,
              b.target->getRenderer()->getLastBatchCount());
  std::printf("  bare loop, one call per quad     %.3f ms  -> ours / bare = %.2f\n", p * 1e3, o / p);
  std::printf("  bare loop, one call per texture  %.3f ms  -> ours / bare = %.2f\n", c * 1e3, o / c);
  std::printf("  update tick (CPU)                %.3f ms  (p99 %.3f ms)\n", median(tick) * 1e3,
              fz::FrameStats::quantile(tick, 0.99) * 1e3);
  return 0;
}

void BM_OurRenderer(benchmark::State& state) {
  Bench& b = bench();
  if (!b.target) return state.SkipWithError("no offscreen target");
  for (auto _ : state) ourFrame(b);
}
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLoopPerQuad(benchmark::State& state) {
  Bench& b = bench();
  if (!b.target) return state.SkipWithError("no offscreen target");
  for (auto _ : state) {
    drawBarePerQuad(b.target->getRenderer()->getSdlRenderer(), b.bare);
    b.target->getRenderer()->finish();
  }
}
BENCHMARK(BM_BareLoopPerQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLoopOneCall(benchmark::State& state) {
  Bench& b = bench();
  if (!b.target) return state.SkipWithError("no offscreen target");
  for (auto _ : state) {
    drawBareOneCall(b.target->getRenderer()->getSdlRenderer(), b.bare);
    b.target->getRenderer()->finish();
  }
}
BENCHMARK(BM_BareLoopOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateTick(benchmark::State& state) {
  bench();
  for (auto _ : state) fz::Director::getInstance()->tick(1.0f / 60);
}
BENCHMARK(BM_UpdateTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bool compareOnly = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--compare-only") == 0) compareOnly = true;
    else rest.push_back(argv[i]);
  }
  if (int rc = compare(300)) return rc;
  if (compareOnly) return 0;
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
