// Cost of drawing a busy frame through our renderer against a bare SDL loop drawing the same quads
// on the same OpenGL renderer, offscreen at 720 x 1280: a full-screen background and 300 rotated,
// scaled, half-transparent 78 x 78 sprites. Each frame ends with glFinish so the GPU's work counts.
// Also the CPU time of one update tick of that scene (every sprite runs a rotation).
//
// Then the realistic case: the game's own level map and level 12, reached from the title as a
// player would (generated resources, real backgrounds, sheets, labels), each frame recorded once
// and drawn by our renderer (queue, batching, draw) against a bare SDL loop drawing the recorded
// vertices with the same textures, one call per run of one texture and blend. Twice: on the
// 720 x 1280 target, and on a 9 x 16 one where the GPU has next to nothing to fill, so that what
// is left is the CPU's side of the frame. Both as ratios ours / bare, from one run.
//
// Run: build/bin/bench_render            (prints the comparisons, then the Google Benchmark runs)
//      build/bin/bench_render --compare-only [--res DIR] [--frames-to DIR]  (PNGs of the recorded frames)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/backend/headless/FrameStats.h"
#include "engine/backend/headless/HeadlessClock.h"
#include "engine/backend/headless/OffscreenTarget.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Random48.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/Texture.h"
#include "engine/scene/Nodes.h"
#include "level/GameScene.h"
#include "player/GameApp.h"
#include "player/PlayerInfo.h"
#include "player/TimeSystem.h"
#include "screens/LevelsScene.h"
#include "screens/MainScene.h"

#ifndef FZ_RES_DIR
#define FZ_RES_DIR "build/res"
#endif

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

// ----- the realistic case

/// A recorded frame as a bare SDL program would hold it: vertices in pixels for one target
/// height, and one draw call per run of commands with the same texture and blend.
struct RecordedFrame {
  struct Run {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    int first, count;
  };
  std::vector<SDL_Vertex> vertexArr;
  std::vector<Run> runArr;
  size_t commands = 0;
};

class BareTextures {
 public:
  explicit BareTextures(SDL_Renderer* r) : mRenderer(r) {}
  ~BareTextures() {
    for (auto& [t, s] : mMade) SDL_DestroyTexture(s);
  }
  /// The bare program's own upload of a texture (a white pixel for solid colour).
  SDL_Texture* get(fz::Texture* t) {
    for (auto& [k, s] : mMade)
      if (k == t) return s;
    static const uint8_t white[4] = {255, 255, 255, 255};
    int w = t ? t->getPixelsWide() : 1, h = t ? t->getPixelsHigh() : 1;
    SDL_Texture* s = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (s) {
      SDL_UpdateTexture(s, nullptr, t ? t->getPixels().data() : white, w * 4);
      SDL_SetTextureScaleMode(s, SDL_ScaleModeLinear);
    }
    mMade.emplace_back(t, s);
    return s;
  }
  size_t count() const { return mMade.size(); }

 private:
  SDL_Renderer* mRenderer;
  std::vector<std::pair<fz::Texture*, SDL_Texture*>> mMade;
};

RecordedFrame recordFrame(const fz::RenderQueue& q, BareTextures& textures, int targetHeight) {
  RecordedFrame f;
  const float scale = float(targetHeight) / 1280.0f, height = float(targetHeight);
  for (const fz::DrawCommand& c : q.getCommands()) {
    if (c.vertexCount == 0) continue;
    SDL_Texture* tex = textures.get(c.texture);
    if (!tex) continue;
    SDL_BlendMode blend = c.blend == fz::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (f.runArr.empty() || f.runArr.back().texture != tex || f.runArr.back().blend != blend)
      f.runArr.push_back({tex, blend, int(f.vertexArr.size()), 0});
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
      const fz::Vertex& v = q.getVertices()[c.firstVertex + i];
      f.vertexArr.push_back({{v.x * scale, height - v.y * scale}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
    }
    f.runArr.back().count += int(c.vertexCount);
    ++f.commands;
  }
  return f;
}

void drawRecorded(SDL_Renderer* r, const RecordedFrame& f) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const RecordedFrame::Run& run : f.runArr) {
    SDL_SetTextureBlendMode(run.texture, run.blend);
    SDL_RenderGeometry(r, run.texture, f.vertexArr.data() + run.first, run.count, nullptr, 0);
  }
}

/// The game as the headless harness starts it, in a fresh data folder, with the title passed:
/// the title's loading done (sheets, backgrounds, map pages), the daily reward already taken.
bool startGame(const std::string& resDir) {
  char tmpl[] = "/tmp/fz-bench-render-XXXXXX";
  const char* data = mkdtemp(tmpl);
  if (!data) return false;
  fz::Director* d = fz::Director::getInstance();
  d->reset();
  fz::HeadlessClock::enterDeterministicMode(1);
  d->setFrameSize(kW, kH);
  fz::FileUtils* files = fz::FileUtils::getInstance();
  files->setResourceRoot(resDir);
  files->setWritablePath(data);
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->open(std::string(data) + "/store.kv");
  store->setBool("isnewplayerWK", false);
  store->setBool("AlreadyReceiveReward", true);
  PlayerInfo::getInstance()->init();
  static GameApp app;
  app.setFirstSceneFactory([] { return MainScene::createScene(); });
  if (!app.applicationDidFinishLaunching()) return false;
  for (int i = 0; i < 180; ++i) d->tick(1.0f / 60);
  return MainScene::getRunning() && !MainScene::getRunning()->isLoadingShown();
}

void runFor(float seconds) {
  for (int i = 0; i < int(seconds * 60); ++i) fz::Director::getInstance()->tick(1.0f / 60);
}

struct RealResult {
  double ours, bare;
  int ourCalls, bareCalls;
};

/// Ours (the live scene: queue, batching, draw) against the bare loop on the recorded frame,
/// interleaved frame by frame, on the window target or a tiny one.
RealResult compareOn(fz::OffscreenTarget& target, SDL_Texture* tiny, const RecordedFrame& frame, int frames) {
  SDL_Renderer* r = target.getRenderer()->getSdlRenderer();
  fz::Director* d = fz::Director::getInstance();
  SDL_SetRenderTarget(r, tiny);
  auto ours = [&] {
    d->setRenderer(target.getRenderer());
    d->drawFrame();
    d->setRenderer(nullptr);
    target.getRenderer()->finish();
  };
  auto bare = [&] {
    drawRecorded(r, frame);
    target.getRenderer()->finish();
  };
  for (int i = 0; i < 10; ++i) ours(), bare();
  std::vector<double> o, b;
  for (int i = 0; i < frames; ++i) {
    double t = fz::FrameStats::wallSeconds();
    ours();
    o.push_back(fz::FrameStats::wallSeconds() - t);
    t = fz::FrameStats::wallSeconds();
    bare();
    b.push_back(fz::FrameStats::wallSeconds() - t);
  }
  SDL_SetRenderTarget(r, nullptr);
  return {median(o), median(b), target.getRenderer()->getLastBatchCount(), int(frame.runArr.size())};
}

int compareReal(const std::string& resDir, const std::string& framesDir, int frames) {
  if (!startGame(resDir)) {
    std::fprintf(stderr, "bench_render: the game did not start from %s (build the resources)\n", resDir.c_str());
    return 1;
  }
  std::unique_ptr<fz::OffscreenTarget> target = fz::OffscreenTarget::open(kW, kH);
  if (!target) {
    std::fprintf(stderr, "bench_render: no offscreen target\n");
    return 1;
  }
  SDL_Renderer* r = target->getRenderer()->getSdlRenderer();
  constexpr int kTinyW = 9, kTinyH = 16;
  SDL_Texture* tiny = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, kTinyW, kTinyH);
  if (!tiny) {
    std::fprintf(stderr, "bench_render: no %d x %d target (%s)\n", kTinyW, kTinyH, SDL_GetError());
    return 1;
  }
  fz::Director* d = fz::Director::getInstance();
  struct Stop {
    const char* name;
    std::function<fz::Scene*()> make;
    float settle;  // seconds to let the scene's entrance finish before recording
  };
  const Stop stops[] = {
      {"level map", [] { return LevelsScene::createScene(6); }, 10},
      {"level 12", [] {
         LevelsScene::setPlayerInfo(12);
         return GameScene::createScene();
       }, 6},
  };
  std::printf("\nrealistic frames (%s), median per frame, ours / bare loop (one call per run of a texture):\n",
              target->getRenderer()->getName().c_str());
  for (const Stop& stop : stops) {
    fz::Scene* scene = stop.make();
    if (!scene) {
      std::fprintf(stderr, "bench_render: no %s scene\n", stop.name);
      return 1;
    }
    d->replaceScene(scene);
    runFor(stop.settle);
    std::string error;
    if (!framesDir.empty() && !target->saveFrame(framesDir + "/" + stop.name + ".png", error))
      std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    BareTextures textures(r);
    const fz::RenderQueue& q = d->buildRenderQueue();
    RecordedFrame full = recordFrame(q, textures, kH), small = recordFrame(q, textures, kTinyH);
    RealResult a = compareOn(*target, nullptr, full, frames);
    RealResult c = compareOn(*target, tiny, small, frames);
    std::printf("  %-9s %zu quads, %zu textures; draw calls ours %d, bare %d\n", stop.name, full.commands,
                textures.count(), a.ourCalls, a.bareCalls);
    std::printf("    %d x %d   ours %.3f ms  bare %.3f ms  -> ours / bare = %.2f\n", kW, kH, a.ours * 1e3,
                a.bare * 1e3, a.ours / a.bare);
    std::printf("    %d x %d (CPU side)   ours %.3f ms  bare %.3f ms  -> ours / bare = %.2f\n", kTinyW, kTinyH,
                c.ours * 1e3, c.bare * 1e3, c.ours / c.bare);
  }
  SDL_DestroyTexture(tiny);
  d->reset();  // scenes go before the target that drew them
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
  std::string resDir = FZ_RES_DIR, framesDir;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--compare-only") == 0) compareOnly = true;
    else if (std::strcmp(argv[i], "--res") == 0 && i + 1 < argc) resDir = argv[++i];
    else if (std::strcmp(argv[i], "--frames-to") == 0 && i + 1 < argc) framesDir = argv[++i];
    else rest.push_back(argv[i]);
  }
  if (int rc = compare(300)) return rc;
  if (!compareOnly) {
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  // Last: it replaces the synthetic scene the Google Benchmark runs draw.
  return compareReal(resDir, framesDir, 200);
}
