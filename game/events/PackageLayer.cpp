/*
 * Fills a framed grid with the items whose stored count is above zero and explains a tapped one in
 * a bubble. initPackage packs the owned items into the slots from the first on; the position k
 * then ties together the slot, the button tag and the entries of mItemIdArr and mItemCountArr. The
 * button callbacks carry the item id instead, which MenuPackageCallBack looks up in the table. At
 * most one bubble is open, and mBubble is null when there is none. The close button and the back
 * key both end in MenuCloseCallBack.
 */
#include "events/PackageLayer.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "events/EventKeys.h"
#include "events/EventUi.h"
#include "level/SwallowLayer.h"
#include "player/HostBridge.h"
#include "player/SdStore.h"
#include "player/UIManager.h"
#include "player/Utiles.h"

namespace {
// getItem indexes this table by id, so the place of a row must equal its id. The boosters default
// to 3 and therefore show up before anything is stored, while the two tokens default to 0 and stay
// hidden until one is granted.
const PackageLayer::Item kItemArr[PackageLayer::kItems] = {
    {0, "prop_donut", true, 3, "dayLoadY.png", "Donuts", "Clean up \n9 items"},
    {1, "prop_bottle", true, 3, "dayLoadP.png", "Glass jars", "Clean up the\n same elements"},
    {2, "prop_ice", true, 3, "dayLoadF.png", "Ice", "Make frog\ncan't move\nin 3 steps"},
    {3, "GiveLife", false, 0, "dayLoadLife.png", "Life", "Add one life"},
    {4, "AddMove5", false, 0, "dayLoadAddMove5.png", "5moves", "Add 5 \nmore moves"},
};
constexpr int kTitleTag = 1;
constexpr int kDescriptionTag = 2;

int readCount(const PackageLayer::Item& item) {
  return item.scrambled ? SdStore::getIntegerDataFromSD(item.key, item.def, 0, INT_MAX) : EventKeys::getInt(item.key, item.def);
}

fz::Label* bubbleText(const std::string& text, float size, const fz::Color3B& colour) {
  fz::Label* label = fz::Label::createWithTTF(Utiles::gbk_2_utf8(text), "w9_BG.TTF", size);
  if (!label) return nullptr;
  label->setAlignment(fz::TextHAlignment::Center);
  label->setTextColor(fz::Color4B(colour.r, colour.g, colour.b, 255));
  return label;
}
}  // namespace

const PackageLayer::Item* PackageLayer::getItem(int id) { return (id >= 0 && id < kItems) ? &kItemArr[id] : nullptr; }

PackageLayer* PackageLayer::create() { return fz::createAuto<PackageLayer>(); }

bool PackageLayer::init() {
  if (!BaseDialog::init()) return false;
  enableKeyListener();
  // The dimming comes from the swallowing layer below the frame; this layer only holds them.
  setCascadeOpacityEnabled(false);
  // Cascading has to be off by now, or this zero would make the frame and everything on it
  // invisible too.
  setOpacity(0);
  HostBridge::showFullAd("custom");
  if (SwallowLayer* swallow = SwallowLayer::create()) addChild(swallow, -1);
  initPackage();
  return true;
}

void PackageLayer::initPackage() {
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  mFrame = EventUi::createFrame("win_frame.png", fz::Size(660, 830));
  if (!mFrame) return;
  mFrame->setPosition(screen.width * 0.5f, screen.height * 0.5f);
  addChild(mFrame, 1);
  fz::Size fs = mFrame->getContentSize();

  fz::Vec2 header(fs.width * 0.5f, fs.height * 0.9f + 80);
  EventUi::addPicture(mFrame, "dayLoadBG.png", header);
  EventUi::addPicture(mFrame, "Package_Txt.png", header + fz::Vec2(0, 50), 1);

  std::vector<fz::Vec2> slotArr;
  for (int i = 0; i < kSlots; ++i) {
    // Three columns 155 apart around the middle of the frame, rows going down by 165. Slot 5 has
    // column 2 and row 1, so it lies 155 right of the centre at y = 650 - 165 = 485.
    fz::Vec2 p(fs.width * 0.5f + 155 * ((i % 3) - 1), 650 - 165 * (i / 3));
    slotArr.push_back(p);
    if (fz::Sprite* slot = BaseDialog::createSprite("Package_PropBg.png")) {
      slot->setPosition(p);
      mFrame->addChild(slot, 1, kSlotTagBase + i);
    }
  }

  for (const Item& item : kItemArr) {
    int count = readCount(item);
    // Items not in stock take no slot, so the later ones move up. With no donuts and two glass
    // jars, the jars (id 1) get k = 0, the first slot and tag 400.
    if (count <= 0) continue;
    size_t k = mItemIdArr.size();
    // Five kinds fit nine slots today; this keeps slotArr[k] in range if the table outgrows the
    // grid.
    if (k >= slotArr.size()) break;
    // Recorded before the button is made: with its picture missing, the item still counts as shown
    // and keeps its slot, and getItemButton(k) answers nullptr.
    mItemIdArr.push_back(item.id);
    mItemCountArr.push_back(count);
    int id = item.id;
    fz::Button* icon = UIManager::getInstance()->createButton(
        item.icon, [this, id](fz::Ref* sender) { MenuPackageCallBack(sender, id); });
    if (icon) {
      // Filling its slot, so that the count at its lower right corner stands on the icon.
      icon->setScale(1.4f);
      icon->setPosition(slotArr[k]);
      mFrame->addChild(icon, 2, kItemTagBase + int(k));
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    if (fz::Label* label = EventUi::addText(mFrame, "game_moves.fnt", text, slotArr[k] + fz::Vec2(35, -42), 3))
      label->setScale(0.7f);
  }

  fz::Button* close = UIManager::getInstance()->createButton("dayLoadCloseIcon.png", "dayLoadCloseIcon2.png",
                                                             [this](fz::Ref* sender) { MenuCloseCallBack(sender); });
  if (close) {
    close->setPosition(fs.width * 0.5f, 20);
    mFrame->addChild(close, 4);
  }

  // A touch that begins anywhere the item buttons do not claim closes the open bubble; it claims
  // nothing itself, so the swallowing layer below still takes it.
  auto* listener = fz::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](fz::Touch*, fz::Event*) {
    removeBubble();
    return false;
  };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mFrame);
}

fz::Button* PackageLayer::getItemButton(int k) const {
  return mFrame ? dynamic_cast<fz::Button*>(mFrame->getChildByTag(kItemTagBase + k)) : nullptr;
}

void PackageLayer::removeBubble() {
  if (!mBubble) return;
  // The pointer is cleared together with the node, so a repeated call does nothing and the bubble
  // read-outs answer an empty string.
  mBubble->removeFromParent();
  mBubble = nullptr;
}

void PackageLayer::MenuPackageCallBack(fz::Ref* sender, int id) {
  const Item* item = getItem(id);
  auto* icon = dynamic_cast<fz::Node*>(sender);
  // A null sender fails the cast and ends here, with the open bubble left as it was.
  if (!item || !icon || !mFrame) return;
  playButtonSound();
  removeBubble();
  mBubble = EventUi::createFrame("Package_Message.png", fz::Size(300, 210));
  if (!mBubble) return;
  mBubble->setPosition(icon->getPosition() + fz::Vec2(130, 25));
  mFrame->addChild(mBubble, kBubbleZOrder);
  // Beside an item of the right column the bubble would run off a narrow screen: keep it inside.
  float overflow = mBubble->convertToWorldSpace(fz::Vec2(mBubble->getContentSize().width, 0)).x -
                   fz::Director::getInstance()->getVisibleSize().width;
  // The overflow is measured in world units but the position is in the frame's own space, hence
  // the division. An overhang of 40 under a frame scale of 0.5 moves the bubble 80 frame units to
  // the left.
  if (overflow > 0) mBubble->setPositionX(mBubble->getPositionX() - overflow / mFrame->getScaleX());
  float x = mBubble->getContentSize().width * 0.5f + 10;
  if (fz::Label* title = bubbleText(item->title, 25, fz::Color3B(222, 52, 182))) {
    title->setPosition(x, 160);
    mBubble->addChild(title, 1, kTitleTag);
  }
  if (fz::Label* text = bubbleText(item->description, 20, fz::Color3B(0, 0, 0))) {
    text->setPosition(x, 120);
    mBubble->addChild(text, 1, kDescriptionTag);
  }
}

std::string PackageLayer::getBubbleTitle() const {
  auto* label = mBubble ? dynamic_cast<fz::Label*>(mBubble->getChildByTag(kTitleTag)) : nullptr;
  return label ? label->getString() : "";
}

std::string PackageLayer::getBubbleDescription() const {
  auto* label = mBubble ? dynamic_cast<fz::Label*>(mBubble->getChildByTag(kDescriptionTag)) : nullptr;
  return label ? label->getString() : "";
}

void PackageLayer::onKeyReleased(fz::KeyCode, fz::Event* event) {
  // Stopped before closing, so that a window underneath does not react to the same key press.
  if (event) event->stopPropagation();
  MenuCloseCallBack(nullptr);
}

void PackageLayer::MenuCloseCallBack(fz::Ref*) {
  playButtonSound();
  // Placed after the sound: a press that is refused here still clicks but starts no second shrink.
  if (!tryBeginClose()) return;
  // Without a frame there is nothing to run the shrink on, so the layer goes at once.
  if (!mFrame) {
    removeFromParent();
    return;
  }
  // The layer is removed from inside the sequence, after the 0.1 s shrink; removing it earlier
  // would take the frame away before the animation shows.
  mFrame->runAction(fz::Sequence::create(fz::ScaleTo::create(0.1f, 0.1f), fz::CallFunc::create([this] {
                                           removeFromParent();
                                         })));
}
