/*
 * Builds a scene whose pictures are all computed in memory, with no image files. init() paints the
 * sky and one disc per colour, lays out a grid of sprites that share those discs and pulse for
 * ever, and remembers where each one rests. The touch listener gets its own copy of that list and
 * uses it to find the tapped piece and start its hop. A static registrar offers the scene at
 * priority 0.
 */
#include "DemoScene.h"

#include <cmath>
#include <vector>

#include "FirstScene.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace {

// A round piece: a vertical gradient from `top` to `bottom`, a darker rim and a soft highlight.
fz::Texture* makePiece(fz::Color3B top, fz::Color3B bottom, const char* name) {
  const int n = 78;
  std::vector<uint8_t> px(size_t(n) * n * 4, 0);
  const float r = n / 2.0f - 1;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      // With r = 38, cover is 1 at d = 37.5, 0.5 at 38 and 0 at 38.5.
      float cover = fz::clampf(r - d + 0.5f, 0, 1);  // one pixel of antialiasing at the edge
      if (cover <= 0) continue;
      float t = float(y) / (n - 1);
      float cr = top.r + (bottom.r - top.r) * t, cg = top.g + (bottom.g - top.g) * t,
            cb = top.b + (bottom.b - top.b) * t;
      if (d > r - 4) cr *= 0.7f, cg *= 0.7f, cb *= 0.7f;  // rim
      float hx = dx + r * 0.35f, hy = dy + r * 0.35f;     // highlight at the upper left
      // The highlight is strongest at its centre, where h is 0.6, and fades to nothing 17.1 pixels
      // away; a channel at 100 rises there to 193.
      float h = fz::clampf(1 - std::sqrt(hx * hx + hy * hy) / (r * 0.45f), 0, 1) * 0.6f;
      uint8_t* p = &px[(size_t(y) * n + x) * 4];
      p[0] = uint8_t(cr + (255 - cr) * h);
      p[1] = uint8_t(cg + (255 - cg) * h);
      p[2] = uint8_t(cb + (255 - cb) * h);
      p[3] = uint8_t(cover * 255);
    }
  }
  return fz::Texture::createWithRgba(n, n, std::move(px), name);
}

// A tall two-colour gradient, stretched over the screen.
fz::Texture* makeSky() {
  const int h = 256;
  std::vector<uint8_t> px(size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    float t = float(y) / (h - 1);
    px[y * 4 + 0] = uint8_t(186 + (255 - 186) * t);
    px[y * 4 + 1] = uint8_t(226 + (236 - 226) * t);
    px[y * 4 + 2] = uint8_t(255 + (214 - 255) * t);
    px[y * 4 + 3] = 255;
  }
  return fz::Texture::createWithRgba(1, h, std::move(px), "<demo sky>");
}

const FirstSceneRegistrar kDemoFirst(0, [] { return static_cast<fz::Scene*>(DemoScene::create()); });

}  // namespace

DemoScene* DemoScene::create() { return fz::createAuto<DemoScene>(); }

bool DemoScene::init() {
  if (!Scene::init()) return false;
  fz::Size vis = fz::Director::getInstance()->getVisibleSize();

  if (fz::Sprite* sky = fz::Sprite::createWithTexture(makeSky())) {
    sky->setAnchorPoint(fz::Vec2(0, 0));
    // The picture is 1 by 256, so these factors stretch it to exactly the visible size.
    sky->setScale(vis.width, vis.height / 256);
    addChild(sky, -1);
  }

  struct Colour {
    fz::Color3B top, bottom;
    const char* name;
  };
  const Colour colours[5] = {{{255, 122, 110}, {240, 68, 58}, "<demo red>"},
                             {{255, 226, 122}, {255, 201, 40}, "<demo yellow>"},
                             {{140, 203, 255}, {58, 155, 240}, "<demo blue>"},
                             {{166, 238, 143}, {91, 208, 74}, "<demo green>"},
                             {{210, 166, 255}, {163, 91, 234}, "<demo purple>"}};
  fz::Texture* textures[5];  // one picture per colour, shared by its pieces
  for (int i = 0; i < 5; ++i) textures[i] = makePiece(colours[i].top, colours[i].bottom, colours[i].name);
  std::vector<std::pair<fz::Sprite*, fz::Vec2>> pieces;  // children, with their resting places
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 7; ++col) {
      // A step right adds 3 and a step up adds 7, which is 2 modulo 5, so direct neighbours never
      // share a colour.
      fz::Sprite* s = fz::Sprite::createWithTexture(textures[(row * 7 + col * 3) % 5]);
      if (!s) continue;
      s->setPosition(vis.width / 2 + (col - 3) * 86.0f, 420 + row * 86.0f);
      // Periods run from 1.6 s at row 0, column 0 to 2.7 s at row 5, column 6, so the pieces drift
      // out of step.
      s->runAction(fz::RepeatForever::create(fz::Sequence::create(fz::ScaleTo::create(0.8f + 0.1f * col, 1.06f),
                                                                  fz::ScaleTo::create(0.8f + 0.1f * row, 1.0f))));
      addChild(s);
      pieces.emplace_back(s, s->getPosition());
    }
  }

  auto* touch = fz::EventListenerTouchOneByOne::create();
  // The copied list holds plain pointers, which stay valid as long as the sprites remain children
  // of this scene.
  touch->onTouchBegan = [pieces](fz::Touch* t, fz::Event*) {
    for (auto& [s, home] : pieces) {
      if (!s->getBoundingBox().containsPoint(t->getLocation())) continue;
      // Tag 7 marks the hop alone, so stopping it leaves the endless pulse running.
      s->stopActionByTag(7);
      s->setPosition(home);  // a second tap restarts the hop from the resting place
      fz::Action* hop = s->runAction(fz::JumpBy::create(0.4f, fz::Vec2(0, 0), 40, 1));
      hop->setTag(7);
      return true;
    }
    return false;
  };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
  return true;
}
