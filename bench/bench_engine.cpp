// Cost of the engine's per-frame work: one tick with many nodes running eased action sequences,
// and building the sorted draw list of a few hundred sprites. Run by hand: build/bin/bench_engine.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Nodes.h"

using namespace fz;

namespace {
// Resetting first drops whatever an earlier benchmark left in the director, so neither measurement
// carries the other's nodes or actions.
Scene* freshScene() {
  Director* d = Director::getInstance();
  d->reset();
  d->setFrameSize(720, 1280);
  Scene* s = Scene::create();
  d->runWithScene(s);
  return s;
}
}  // namespace

static void BM_TickWithEasedSequences(benchmark::State& state) {
  Scene* scene = freshScene();
  for (int i = 0; i < state.range(0); ++i) {
    Node* n = Node::create();
    n->setPosition(float(i % 700), float(i % 1200));
    scene->addChild(n);
    // One round lasts 0.5 + 0.3 + 0 + 0.5 + 0.3 = 1.6 s, about 96 ticks. It moves 20 right and
    // back and scales to 1.2 and back to 1.0, so nodes don't drift and the load stays steady
    // however many ticks are timed.
    n->runAction(RepeatForever::create(Sequence::create(
        EaseSineInOut::create(MoveBy::create(0.5f, Vec2(20, 0))),
        EaseBackOut::create(ScaleTo::create(0.3f, 1.2f)), CallFunc::create([] {}),
        EaseSineInOut::create(MoveBy::create(0.5f, Vec2(-20, 0))), ScaleTo::create(0.3f, 1.0f))));
  }
  for (auto _ : state) Director::getInstance()->tick(1.0f / 60);
  Director::getInstance()->reset();
}
BENCHMARK(BM_TickWithEasedSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_BuildRenderQueue(benchmark::State& state) {
  Scene* scene = freshScene();
  Texture* tex = Texture::createWithRgba(78, 78, std::vector<uint8_t>(78 * 78 * 4, 200), "bench");
  for (int i = 0; i < state.range(0); ++i) {
    Sprite* s = Sprite::createWithTexture(tex);
    // The strides scatter neighbours over the frame: sprite 100 lands at (3700 % 720, 5300 % 1280)
    // = (100, 180).
    s->setPosition(float(i * 37 % 720), float(i * 53 % 1280));
    s->setRotation(float(i % 360));
    s->setScale(0.5f + float(i % 10) / 10);
    // Global order cycles through 3 values and local order through 7, giving 21 combinations.
    // Insertion order is therefore not draw order, and the sort has real work to do.
    s->setGlobalZOrder(float(i % 3));
    scene->addChild(s, i % 7);
  }
  for (auto _ : state) {
    const RenderQueue& q = Director::getInstance()->buildRenderQueue();
    benchmark::DoNotOptimize(q.getCommands().data());
  }
  Director::getInstance()->reset();
}
BENCHMARK(BM_BuildRenderQueue)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
