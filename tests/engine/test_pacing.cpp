// Frame pacing: a frame that would show what is on screen is not drawn, ambient (endless)
// animations are drawn at a lower rate without changing their timing, and input, finite actions
// and scene changes bring every frame back.
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Texture.h"

using namespace fz;

namespace {
// Counts what reaches the backend; the last frame's vertices show what the window would show.
class CountingRenderer : public Renderer {
 public:
  void render(const RenderQueue& queue, Color4B) override {
    ++frames;
    lastVertices = queue.getVertices();
  }
  int frames = 0;
  std::vector<Vertex> lastVertices;
};

class PacingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sprite = Sprite::createWithTexture(
        Texture::createWithRgba(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), "solid"));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    Director::getInstance()->setRenderer(&renderer);
    frames(40);  // the first frame is drawn at once, and a new scene holds full speed a moment
    renderer.frames = 0;
  }
  void TearDown() override {
    Director::getInstance()->setRenderer(nullptr);
    Director::getInstance()->setAmbientFrameRate(30);
    EngineTest::TearDown();
  }
  /// Frames drawn over n ticks of 1/60 s.
  int drawnOver(int n) {
    int before = renderer.frames;
    frames(n);
    return renderer.frames - before;
  }
  CountingRenderer renderer;
  Sprite* sprite = nullptr;
};
}  // namespace

TEST_F(PacingTest, AStillSceneIsNotDrawnAgainUntilSomethingChanges) {
  EXPECT_EQ(drawnOver(120), 0);
  sprite->setPositionX(101);
  EXPECT_EQ(drawnOver(1), 1);  // the first change after a rest is drawn at once
  EXPECT_EQ(drawnOver(60), 0);
  // Same vertices, new pixels (a label redrawing its atlas) is a change too.
  sprite->getTexture()->setPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 7));
  EXPECT_EQ(drawnOver(2), 1);
  // A frame the window system lost is drawn again even though nothing changed.
  Director::getInstance()->requestRedraw();
  EXPECT_EQ(drawnOver(2), 1);
  Director::getInstance()->setFrameSize(360, 640);
  EXPECT_EQ(drawnOver(2), 1);
}

TEST_F(PacingTest, EndlessAnimationsAreDrawnAtTheAmbientRateWithTheirTiming) {
  Director* d = Director::getInstance();
  sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
  frames(1);
  EXPECT_EQ(d->getPace(), Director::Pace::Ambient);
  EXPECT_EQ(drawnOver(60), 30);
  d->setAmbientFrameRate(20);  // the battery saver
  EXPECT_EQ(drawnOver(60), 20);
  // The update still runs every tick: 121 ticks of 1/60 s turned the sprite 121/60 s at 180
  // degrees a second, and the frame drawn on the last tick (a due one) shows the scene as it is.
  EXPECT_NEAR(sprite->getRotation(), 180.0f * 121 / 60, 0.05f);
  const std::vector<Vertex>& now = d->buildRenderQueue().getVertices();
  ASSERT_EQ(renderer.lastVertices.size(), now.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_FLOAT_EQ(renderer.lastVertices[i].x, now[i].x);
    EXPECT_FLOAT_EQ(renderer.lastVertices[i].y, now[i].y);
  }
}

TEST_F(PacingTest, InputAFiniteActionOrASceneChangeBringsEveryFrameBack) {
  Director* d = Director::getInstance();
  sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
  frames(10);
  ASSERT_EQ(d->getPace(), Director::Pace::Ambient);
  // A touch: every frame from the one that handles it, while the finger is down and a moment after.
  d->queueTouchBegan(Vec2(5, 5));
  EXPECT_EQ(d->getPace(), Director::Pace::Ambient);  // not handled yet
  EXPECT_EQ(drawnOver(1), 1);
  EXPECT_EQ(d->getPace(), Director::Pace::Full);
  EXPECT_EQ(drawnOver(120), 120);
  d->queueTouchEnded(Vec2(5, 5));
  EXPECT_EQ(drawnOver(10), 10);
  frames(60);
  EXPECT_EQ(d->getPace(), Director::Pace::Ambient);

  // A finite action somewhere (a dialog sliding in) draws every frame until it ends.
  Node* other = Sprite::createWithTexture(Texture::createWithRgba(2, 2, std::vector<uint8_t>(16, 255), "solid"));
  scene->addChild(other);
  other->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
  EXPECT_EQ(d->getPace(), Director::Pace::Full);  // at once, before it first steps
  EXPECT_EQ(drawnOver(30), 30);
  frames(2);
  EXPECT_EQ(d->getPace(), Director::Pace::Ambient);

  // A new scene is drawn at once and at full speed.
  d->replaceScene(Scene::create());
  EXPECT_EQ(drawnOver(1), 1);
  EXPECT_EQ(d->getPace(), Director::Pace::Full);
}

TEST_F(PacingTest, AFiniteActionMarkedAmbientIsDrawnAtTheAmbientRate) {
  // A hint's finger walking over the board to a resting player: it ends, yet asks for no full speed.
  MoveBy* walk = MoveBy::create(2.0f, Vec2(120, 0));
  walk->setAmbient(true);
  sprite->runAction(walk);
  EXPECT_EQ(Director::getInstance()->getPace(), Director::Pace::Ambient);
  EXPECT_EQ(drawnOver(60), 30);
  EXPECT_NEAR(sprite->getPositionX(), 100 + 60, 0.01f);  // half way after one second, as ever
}

TEST_F(PacingTest, AnActionThatChangesNothingVisibleDrawsNothing) {
  sprite->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] {})));
  EXPECT_EQ(Director::getInstance()->getPace(), Director::Pace::Full);
  EXPECT_EQ(drawnOver(90), 0);
}

TEST_F(PacingTest, AScreenshotIsNotTakenForTheFrameOnScreen) {
  Director* d = Director::getInstance();
  CountingRenderer capture;
  sprite->setPositionX(150);
  d->drawFrameTo(&capture);
  EXPECT_EQ(capture.frames, 1);
  EXPECT_EQ(drawnOver(1), 1);  // the window still has the old frame: it is drawn
  ASSERT_EQ(renderer.lastVertices.size(), capture.lastVertices.size());
  EXPECT_FLOAT_EQ(renderer.lastVertices[0].x, capture.lastVertices[0].x);
}
