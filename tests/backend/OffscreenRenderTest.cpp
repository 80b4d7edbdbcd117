// Draws a small scene offscreen and reads pixels back at points whose colour follows from the
// transforms by hand: the sprite's corners, a half-opaque colour layer, global z-order and tree
// order, a label's letters. Runs on both offscreen kinds (OpenGL on llvmpipe and the software fallback).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/OffscreenTarget.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Nodes.h"

namespace {

using fz::Color4B;
using fz::OffscreenTarget;
using fz::Vec2;

}  // namespace

namespace fz {
// Readable parameter names in test output.
void PrintTo(OffscreenTarget::Kind k, std::ostream* os) { *os << (k == OffscreenTarget::Kind::OpenGL ? "OpenGL" : "Software"); }
}  // namespace fz

namespace {

// The target is half the design size, so every check also covers the scaling.
constexpr int kW = 360, kH = 640;

// 64 x 32: top-left red, top-right green, bottom-left blue, bottom-right white (top row first).
fz::Texture* quadrantTexture() {
  std::vector<uint8_t> px(64 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[(y * 64 + x) * 4];
      bool top = y < 16, left = x < 32;
      Color4B c = top ? (left ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                      : (left ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255));
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return fz::Texture::createWithRgba(64, 32, std::move(px), "quadrants");
}

fz::Texture* solidTexture(Color4B c) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 40 * 40; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return fz::Texture::createWithRgba(40, 40, std::move(px), "solid");
}

fz::Sprite* addSprite(fz::Scene* scene, fz::Texture* tex, Vec2 pos, float globalZ) {
  fz::Sprite* s = fz::Sprite::createWithTexture(tex);
  s->setPosition(pos);
  s->setGlobalZOrder(globalZ);
  scene->addChild(s);
  return s;
}

struct Probe {
  const char* what;
  Vec2 design;  // design point sampled
  Color4B expected;
};

class OffscreenRenderTest : public ::testing::TestWithParam<OffscreenTarget::Kind> {
 protected:
  void SetUp() override {
    fz::Director* d = fz::Director::getInstance();
    d->reset();
    d->setFrameSize(kW, kH);
    d->setDesignResolutionSize(720, 1280);
    target = OffscreenTarget::open(kW, kH, GetParam());
    if (!target) {
      const char* force = std::getenv("FZ_OFFSCREEN");
      if (GetParam() == OffscreenTarget::Kind::OpenGL && force && std::string(force) == "software")
        GTEST_SKIP() << "FZ_OFFSCREEN=software: OpenGL not expected here";
      FAIL() << "offscreen target of this kind could not be opened";
    }
    scene = fz::Scene::create();
    d->runWithScene(scene);
  }
  void TearDown() override {
    fz::Director::getInstance()->reset();
    target.reset();
  }

  Color4B pixelAt(const fz::Image& img, Vec2 design) const {
    int x = int(design.x * kW / 720.0f), y = int(kH - design.y * kH / 1280.0f);
    const uint8_t* p = &img.rgba[(size_t(y) * kW + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
  }
  void expectProbes(const fz::Image& img, const std::vector<Probe>& probes, int tolerance) const {
    for (const Probe& p : probes) {
      Color4B got = pixelAt(img, p.design);
      EXPECT_NEAR(got.r, p.expected.r, tolerance) << p.what;
      EXPECT_NEAR(got.g, p.expected.g, tolerance) << p.what;
      EXPECT_NEAR(got.b, p.expected.b, tolerance) << p.what;
    }
  }

  std::unique_ptr<OffscreenTarget> target;
  fz::Scene* scene = nullptr;
};

TEST_P(OffscreenRenderTest, FixtureSceneLandsWhereItsTransformsSay) {
  // Blue ground; a red layer at half opacity over its lower-left corner.
  scene->addChild(fz::LayerColor::create(Color4B(0, 0, 255, 255), 720, 1280), -2);
  fz::LayerColor* veil = fz::LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
  veil->setOpacity(128);
  scene->addChild(veil, -1);

  // Rotated 90 degrees clockwise and scaled 2 x 1.5 about its centre at (400, 700): a local offset
  // (dx, dy) from the centre lands at (400 + 1.5 dy, 700 - 2 dx).
  fz::Sprite* s = addSprite(scene, quadrantTexture(), Vec2(400, 700), 0);
  s->setRotation(90);
  s->setScale(2, 1.5f);

  // Global z: the green square is added first with a high z, the yellow one later with a low z.
  addSprite(scene, solidTexture(Color4B(0, 255, 0, 255)), Vec2(150, 1000), 10);
  addSprite(scene, solidTexture(Color4B(255, 255, 0, 255)), Vec2(180, 1000), 1);
  // Same global z: the later one is drawn on top.
  addSprite(scene, solidTexture(Color4B(255, 0, 255, 255)), Vec2(150, 900), 0);
  addSprite(scene, solidTexture(Color4B(0, 255, 255, 255)), Vec2(180, 900), 0);

  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);

  expectProbes(img,
               {
                   {"top-left texel: local (-28, 12)", Vec2(418, 756), Color4B(255, 0, 0, 255)},
                   {"top-right texel: local (28, 12)", Vec2(418, 644), Color4B(0, 255, 0, 255)},
                   {"bottom-left texel: local (-28, -12)", Vec2(382, 756), Color4B(0, 0, 255, 255)},
                   {"bottom-right texel: local (28, -12)", Vec2(382, 644), Color4B(255, 255, 255, 255)},
                   {"inside the unrotated sprite only", Vec2(450, 700), Color4B(0, 0, 255, 255)},
                   {"half-opaque red over blue", Vec2(100, 100), Color4B(128, 0, 127, 255)},
                   {"beside the layer", Vec2(300, 100), Color4B(0, 0, 255, 255)},
                   {"earlier high z over the later low z", Vec2(165, 1000), Color4B(0, 255, 0, 255)},
                   {"low z sprite outside the overlap", Vec2(190, 1000), Color4B(255, 255, 0, 255)},
                   {"equal z: later on top", Vec2(165, 900), Color4B(0, 255, 255, 255)},
               },
               3);
}

TEST_P(OffscreenRenderTest, LabelDrawsItsLettersInsideItsBoxInItsColour) {
  scene->addChild(fz::LayerColor::create(Color4B(0, 0, 255, 255), 720, 1280), -1);
  fz::Label* label = fz::Label::createWithSystemFont("HH", "", 120);
  ASSERT_NE(label, nullptr) << "no TrueType font (scripts/setup installs fonts-comfortaa)";
  label->setTextColor(Color4B(255, 255, 0, 255));
  label->setPosition(Vec2(360, 300));
  scene->addChild(label);
  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));

  fz::Rect box = label->getBoundingBox();
  ASSERT_GT(box.size.width, 60);
  ASSERT_GT(box.size.height, 60);
  int inside = 0, insideYellow = 0, outsideYellow = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &img.rgba[(size_t(y) * kW + x) * 4];
      bool yellow = p[0] > 200 && p[1] > 200 && p[2] < 80;
      Vec2 design((x + 0.5f) * 720 / kW, (kH - y - 0.5f) * 1280 / kH);
      fz::Rect grown(box.getMinX() - 4, box.getMinY() - 4, box.size.width + 8, box.size.height + 8);
      if (box.containsPoint(design)) {
        ++inside;
        insideYellow += yellow;
      } else if (!grown.containsPoint(design)) {
        outsideYellow += yellow;
      }
    }
  }
  EXPECT_GT(insideYellow, inside / 20) << "the letters should cover part of the label's box";
  EXPECT_EQ(outsideYellow, 0) << "letters drawn outside the label's box";
}

TEST_P(OffscreenRenderTest, TextureChangesAreUploadedAgainAndDeadTexturesFreed) {
  fz::Texture* tex = solidTexture(Color4B(255, 0, 0, 255));
  tex->retain();
  fz::Sprite* s = addSprite(scene, tex, Vec2(360, 640), 0);
  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));
  EXPECT_EQ(pixelAt(img, Vec2(360, 640)), Color4B(255, 0, 0, 255));
  size_t uploads = target->getRenderer()->getUploadCount();

  // A label redraws its atlas in place: the next frame must show the new pixels.
  std::vector<uint8_t> green;
  for (int i = 0; i < 40 * 40; ++i) green.insert(green.end(), {0, 255, 0, 255});
  tex->setPixels(40, 40, std::move(green));
  ASSERT_TRUE(target->captureFrame(img));
  EXPECT_EQ(pixelAt(img, Vec2(360, 640)), Color4B(0, 255, 0, 255));
  EXPECT_EQ(target->getRenderer()->getUploadCount(), uploads);

  s->removeFromParent();
  tex->release();
  fz::AutoreleasePool::getInstance().clear();
  EXPECT_EQ(target->getRenderer()->getUploadCount(), uploads - 1);
}

// A texture that can read its pixels again lets them go once uploaded; a second renderer (or a new
// GPU context) gets them back from the reload and draws the same picture. One that cannot keeps them.
TEST_P(OffscreenRenderTest, UploadedFileTexturesLetTheirPixelsGoAndReadThemAgain) {
  fz::Texture* fromFile = quadrantTexture();
  const std::vector<uint8_t> original = fromFile->getPixels();
  int reloads = 0;
  fromFile->setReload([&](std::vector<uint8_t>& out) {
    ++reloads;
    out = original;
    return true;
  });
  fz::Texture* plain = solidTexture(Color4B(0, 0, 255, 255));
  addSprite(scene, fromFile, Vec2(200, 700), 0);
  addSprite(scene, plain, Vec2(500, 300), 0);
  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));
  EXPECT_FALSE(fromFile->hasPixels());
  EXPECT_TRUE(plain->hasPixels());
  ASSERT_TRUE(target->captureFrame(img));  // drawing again uses the upload, reads nothing
  EXPECT_EQ(reloads, 0);
  const Color4B topLeft = pixelAt(img, Vec2(180, 710)), blue = pixelAt(img, Vec2(500, 300));
  EXPECT_EQ(topLeft, Color4B(255, 0, 0, 255));

  std::unique_ptr<OffscreenTarget> second = OffscreenTarget::open(kW, kH, GetParam());
  ASSERT_NE(second, nullptr);
  fz::Image again;
  ASSERT_TRUE(second->captureFrame(again));
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(pixelAt(again, Vec2(180, 710)), topLeft);
  EXPECT_EQ(pixelAt(again, Vec2(500, 300)), blue);
  EXPECT_FALSE(fromFile->hasPixels());
  second.reset();

  // A reload that no longer matches the texture's size reads as transparent, never short memory.
  fromFile->setReload([](std::vector<uint8_t>& out) {
    out.assign(8, 255);
    return true;
  });
  EXPECT_EQ(fromFile->getPixels(), std::vector<uint8_t>(64 * 32 * 4, 0));
}

TEST_P(OffscreenRenderTest, CommandsSharingATextureGoOutTogetherWithoutLosingOrder) {
  fz::Texture* red = solidTexture(Color4B(255, 0, 0, 255));
  fz::Texture* blue = solidTexture(Color4B(0, 0, 255, 255));
  // red, red, blue, red: three batches, and the last red must still cover the blue.
  addSprite(scene, red, Vec2(100, 100), 0);
  addSprite(scene, red, Vec2(200, 100), 0);
  addSprite(scene, blue, Vec2(300, 100), 0);
  addSprite(scene, red, Vec2(320, 100), 0);
  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));
  EXPECT_EQ(target->getRenderer()->getLastBatchCount(), 3);
  EXPECT_EQ(pixelAt(img, Vec2(310, 100)), Color4B(255, 0, 0, 255));
  EXPECT_EQ(pixelAt(img, Vec2(290, 100)), Color4B(0, 0, 255, 255));
}

// Draws that share no pixel may go out together across other textures; one that overlaps a draw
// in between keeps its place, so what is drawn over what never changes.
TEST_P(OffscreenRenderTest, DisjointDrawsOfATextureJoinOneBatchAcrossOthers) {
  fz::Texture* red = solidTexture(Color4B(255, 0, 0, 255));
  fz::Texture* blue = solidTexture(Color4B(0, 0, 255, 255));
  // red, blue, red, blue, red far apart on a row: two batches in all.
  for (int i = 0; i < 5; ++i) addSprite(scene, i % 2 ? blue : red, Vec2(80.0f + 140.0f * i, 300), 0);
  // Then a red over the last blue and a blue over that red: each must stay above what it covers.
  addSprite(scene, red, Vec2(520, 320), 0);
  addSprite(scene, blue, Vec2(530, 330), 0);
  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));
  EXPECT_EQ(target->getRenderer()->getLastBatchCount(), 4);
  for (int i = 0; i < 5; ++i) {
    if (i == 3) continue;  // covered below
    EXPECT_EQ(pixelAt(img, Vec2(80.0f + 140.0f * i - 15, 290)), i % 2 ? Color4B(0, 0, 255, 255) : Color4B(255, 0, 0, 255)) << i;
  }
  EXPECT_EQ(pixelAt(img, Vec2(505, 305)), Color4B(255, 0, 0, 255));  // the red over the fourth quad
  EXPECT_EQ(pixelAt(img, Vec2(535, 335)), Color4B(0, 0, 255, 255));  // the blue over that red
  EXPECT_EQ(pixelAt(img, Vec2(495, 285)), Color4B(0, 0, 255, 255));  // the fourth quad, uncovered
}

TEST_P(OffscreenRenderTest, AdditiveBlendAddsColour) {
  scene->addChild(fz::LayerColor::create(Color4B(100, 0, 0, 255), 720, 1280), -1);
  fz::Sprite* glow = addSprite(scene, solidTexture(Color4B(100, 50, 0, 255)), Vec2(360, 640), 0);
  glow->setBlendMode(fz::BlendMode::Additive);
  fz::Image img;
  ASSERT_TRUE(target->captureFrame(img));
  Color4B c = pixelAt(img, Vec2(360, 640));
  EXPECT_NEAR(c.r, 200, 2);
  EXPECT_NEAR(c.g, 50, 2);
}

// What no pixel shows is not drawn: draws under an opaque picture that fills the target, and
// draws wholly outside it. Whatever lets anything through (a translucent pixel, a faded node, a
// turned picture that leaves corners open) hides nothing.
TEST_P(OffscreenRenderTest, DrawsNoPixelShowsAreLeftOut) {
  const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
  auto fullScreen = [&](fz::Texture* tex) {
    fz::Sprite* s = addSprite(scene, tex, Vec2(360, 640), 0);
    s->setScale(720.0f / 40, 1280.0f / 40);
    return s;
  };
  auto frame = [&](fz::Image& img) {
    ASSERT_TRUE(target->captureFrame(img));
  };
  // Red and blue far apart, then a green background over everything, then red on top, and a
  // blue wholly off the left edge.
  fz::Texture* redTex = solidTexture(red);
  addSprite(scene, redTex, Vec2(100, 100), 0);
  addSprite(scene, solidTexture(blue), Vec2(600, 1100), 0);
  fz::Sprite* back = fullScreen(solidTexture(green));
  addSprite(scene, redTex, Vec2(360, 640), 0);
  addSprite(scene, solidTexture(blue), Vec2(-100, 640), 0);
  fz::Image img;
  frame(img);
  EXPECT_EQ(target->getRenderer()->getLastBatchCount(), 2);  // the background and the red on it
  EXPECT_EQ(pixelAt(img, Vec2(100, 100)), green);
  EXPECT_EQ(pixelAt(img, Vec2(600, 1100)), green);
  EXPECT_EQ(pixelAt(img, Vec2(360, 640)), red);

  struct Case {
    const char* what;
    std::function<void()> change;
  } leaks[] = {
      {"faded", [&] { back->setOpacity(254); }},
      {"turned", [&] { back->setRotation(10); }},
      {"short of an edge", [&] { back->setScaleX(700.0f / 40); }},
      {"one translucent pixel (last: it stays)",
       [&] {
         std::vector<uint8_t> px;
         for (int i = 0; i < 40 * 40; ++i) px.insert(px.end(), {0, 255, 0, 255});
         px[3] = 254;
         back->getTexture()->setPixels(40, 40, std::move(px));
       }},
  };
  for (const Case& c : leaks) {
    back->setOpacity(255);
    back->setRotation(0);
    back->setScale(720.0f / 40, 1280.0f / 40);
    c.change();
    frame(img);
    EXPECT_EQ(target->getRenderer()->getLastBatchCount(), 4) << c.what;  // red, blue, background, red
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OffscreenRenderTest,
                         ::testing::Values(OffscreenTarget::Kind::OpenGL, OffscreenTarget::Kind::Software),
                         [](const auto& info) {
                           return info.param == OffscreenTarget::Kind::OpenGL ? std::string("OpenGL")
                                                                              : std::string("Software");
                         });

}  // namespace
