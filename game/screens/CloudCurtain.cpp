/*
 * Plays two mirrored animations from one table of four corners. A corner's signs pick both its end
 * points: cornerPoint on the edge of the view and nearCentre beside its middle. Opening moves each
 * cloud from the second point to the first, closing the other way. No state is kept between calls;
 * the clouds belong to the parent node.
 */
#include "screens/CloudCurtain.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"

namespace {
struct Corner {
  const char* picture;
  float sx, sy;  // which corner: -1 left/bottom, +1 right/top
};
constexpr Corner kCorners[4] = {
    {"daYun1.png", -1, 1}, {"daYun2.png", 1, 1}, {"daYun1.png", -1, -1}, {"daYun2.png", 1, -1}};

fz::Vec2 cornerPoint(const Corner& c, const fz::Size& size) {
  return fz::Vec2(c.sx < 0 ? 0 : size.width, c.sy < 0 ? 0 : size.height);
}
// The signs push each cloud away from the middle: in a view of 800 by 1280 the top left corner
// (-1, 1) gives 400 - 200 = 200 and 640 + 150 = 790.
fz::Vec2 nearCentre(const Corner& c, const fz::Size& size) {
  return fz::Vec2(size.width * 0.5f + c.sx * 200, size.height * 0.5f + c.sy * 150);
}
}  // namespace

void CloudCurtain::runOpening(fz::Node* parent) {
  if (!parent) return;
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  for (const Corner& c : kCorners) {
    fz::Sprite* cloud = BaseDialog::createSprite(c.picture);
    if (!cloud) continue;
    cloud->setPosition(nearCentre(c, size));
    parent->addChild(cloud, kZOrder);
    cloud->runAction(fz::Sequence::create(fz::DelayTime::create(0.5f),
                                          fz::MoveTo::create(1.0f, cornerPoint(c, size)), fz::RemoveSelf::create()));
  }
}

void CloudCurtain::runClosing(fz::Node* parent, float delay) {
  if (!parent) return;
  fz::Size size = fz::Director::getInstance()->getVisibleSize();
  for (const Corner& c : kCorners) {
    fz::Sprite* cloud = BaseDialog::createSprite(c.picture);
    if (!cloud) continue;
    cloud->setPosition(cornerPoint(c, size));
    parent->addChild(cloud, kZOrder);
    cloud->runAction(fz::Sequence::create(fz::DelayTime::create(delay), fz::MoveTo::create(1.0f, nearCentre(c, size))));
  }
}
