#include "level/SoundLevel.h"

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace soundlevel {

namespace {
constexpr int kLabelTag = 0x50C7;
}  // namespace

int next(int level) {
  if (level <= 0) return 100;
  // Down to the next quarter below (a level between quarters, set elsewhere, goes to the one under it).
  const int quarter = (level - 1) / 25 * 25;
  return quarter;
}

void show(fz::Node* button, int level) {
  if (!button) return;
  fz::Node* old = button->getChildByTag(kLabelTag);
  if (level <= 0 || level >= 100) {
    if (old) old->removeFromParent();
    return;
  }
  auto* label = dynamic_cast<fz::Label*>(old);
  if (!label) {
    label = fz::Label::createWithBMFont("level_scene.fnt", "");
    if (!label) return;
    label->setTag(kLabelTag);
    label->setScale(0.7f);
    label->setPosition(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.18f);
    button->addChild(label, 2);
  }
  label->setString(std::to_string(level) + "%");
}

}  // namespace soundlevel
