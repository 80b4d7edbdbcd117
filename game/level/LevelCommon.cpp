#include "level/LevelCommon.h"

#include <algorithm>
#include <climits>

#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "events/SpringEvent.h"
#include "level/BaseDialog.h"
#include "screens/LevelsScene.h"

namespace {
fz::KeyValueStore* store() { return fz::KeyValueStore::getInstance(); }
}  // namespace

bool LevelCommon::isEventMode() { return SpringEvent::isEventMode(); }

int LevelCommon::getStoredInt(const std::string& key, int def) { return store()->getInt(key, def); }

bool LevelCommon::getStoredBool(const std::string& key, bool def) { return store()->getBool(key, def); }

void LevelCommon::setStoredInt(const std::string& key, int value) {
  store()->setInt(key, value);
  store()->flush();
}

void LevelCommon::addStoredInt(const std::string& key, int delta) {
  long long value = (long long)store()->getInt(key, 0) + delta;
  setStoredInt(key, int(std::clamp<long long>(value, 0, INT_MAX)));
}

void LevelCommon::setStoredBool(const std::string& key, bool value) {
  store()->setBool(key, value);
  store()->flush();
}

std::string LevelCommon::getTargetImageName(int type) {
  if (type == 4) return "target_syrup.png";
  if (type == model::kPeanut) return KernelGame::getImageOfBoxSelect(model::kPeanut);
  return KernelGame::getImageNameByType(type);
}

fz::Sprite* LevelCommon::createTargetSprite(int type) {
  std::string name = getTargetImageName(type);
  if (name.empty()) {
    fz::logDebug("goal type %d has no picture", type);
    return nullptr;
  }
  return BaseDialog::createSprite(name);
}

void LevelCommon::replaceWithLevelMap(int mode) {
  fz::Scene* map = LevelsScene::createScene(mode);
  if (!map) {
    fz::logDebug("the level map (mode %d) cannot be made; the level stays on screen", mode);
    return;
  }
  fz::Director::getInstance()->replaceScene(fz::TransitionFade::create(1.0f, map));
}

fz::Node* LevelCommon::createGoalNode(int type, const std::string& label, const GoalNodeStyle& style,
                                      fz::Sprite** imageOut) {
  fz::Sprite* image = createTargetSprite(type);
  if (imageOut) *imageOut = image;
  if (!image) return nullptr;
  // A package picture is larger than the others; its mark and label keep their own size.
  const float scale = type == 25 ? 0.7f : 1.0f;
  fz::Node* node = fz::Node::create();
  image->setAnchorPoint(fz::Vec2(0, 0));
  image->setScale(scale);
  node->addChild(image);
  fz::Size imageSize = image->getContentSize();
  float width = imageSize.width * scale + 40;
  if (!style.mark.empty()) {
    if (fz::Sprite* mark = BaseDialog::createSprite(style.mark)) {
      mark->setAnchorPoint(fz::Vec2(style.markAnchorX, 0.5f));
      mark->setPosition(imageSize.width + style.markDx, style.markY);
      mark->setScale(1.0f / scale);
      image->addChild(mark);
    }
  }
  if (!label.empty()) {
    if (fz::Label* text = fz::Label::createWithBMFont("game_level.fnt", label)) {
      text->setAnchorPoint(fz::Vec2(0, 0.5f));
      text->setScale(type == 25 ? 1.0f : style.labelScale);
      text->setPosition(imageSize.width + 30, style.markY);
      image->addChild(text);
      width += text->getContentSize().width * text->getScale() * scale;
    }
  }
  node->setContentSize(fz::Size(width, imageSize.height * scale));
  return node;
}

namespace {
// How far right of a goal node's origin something is drawn: its picture and what stands on the
// picture (the mark, the count). The node's own width also counts the gap after the count.
float drawnRight(fz::Node* node) {
  float right = 0;
  for (fz::Node* child : node->getChildren()) {
    right = std::max(right, child->getBoundingBox().getMaxX());
    for (fz::Node* inner : child->getChildren()) {
      fz::Rect box = inner->getBoundingBox();
      fz::Vec2 corner = node->convertToNodeSpace(child->convertToWorldSpace(fz::Vec2(box.getMaxX(), box.getMaxY())));
      right = std::max(right, corner.x);
    }
  }
  return right;
}
}  // namespace

fz::Node* LevelCommon::createGoalGrid(const std::vector<fz::Node*>& nodes) {
  fz::Node* group = fz::Node::create();
  group->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  const size_t n = nodes.size();
  float left = 0, right = 0;
  bool any = false;
  for (size_t i = 0; i < n && i < 4; ++i) {
    if (!nodes[i]) continue;
    fz::Vec2 at;
    if (n == 1) at = fz::Vec2(70, 10);
    else if (i < 2) at = fz::Vec2(140.0f * float(i), 84);
    else if (n == 3) at = fz::Vec2(70, -10);
    else at = fz::Vec2(140.0f * float(i - 2), -10);
    nodes[i]->setPosition(at);
    group->addChild(nodes[i]);
    const float r = at.x + drawnRight(nodes[i]);
    left = any ? std::min(left, at.x) : at.x;
    right = any ? std::max(right, r) : r;
    any = true;
  }
  // The group is placed by its middle, kGoalGridLeft left of the frame's middle. Its width is
  // what makes the goals as drawn stand centred on the frame all the same: the middle of the
  // group lies kGoalGridLeft left of the middle of what is drawn in it.
  const float width = any ? std::max(0.0f, left + right - 2 * kGoalGridLeft) : 0;
  group->setContentSize(fz::Size(width, 170));
  return group;
}
