// The gift package (which items fill which slots, the information bubble and when it goes) and
// the rating prompt (good asks the host every time and stays; bad and close remove it).
#include <algorithm>
#include <string>
#include <vector>

#include "EventsTestEnv.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "events/PackageLayer.h"
#include "events/RateDiolog.h"
#include "player/SdStore.h"

namespace {

// Fields stand in the order of the window's item ids, 0 to 4, so open({3, 0, 2, 1, 0}) means three
// of id 0, none of id 1, two of id 2, one of id 3 and none of id 4.
struct Stock {
  int donut, bottle, ice, life, moves;
};

class PackageLayerTest : public EventsTest {
 protected:
  // Writes the whole stock before the window is made, then runs 0.1 s (six frames) so that it is
  // on screen. A value-returning function cannot use ASSERT, so a failed create comes back as null
  // and each test asserts on it before going on.
  PackageLayer* open(const Stock& s) {
    SdStore::saveIntegerDataToSD("prop_donut", s.donut);
    SdStore::saveIntegerDataToSD("prop_bottle", s.bottle);
    SdStore::saveIntegerDataToSD("prop_ice", s.ice);
    setPlain("GiveLife", s.life);
    setPlain("AddMove5", s.moves);
    fz::Scene* scene = runEmptyScene();
    PackageLayer* layer = PackageLayer::create();
    EXPECT_NE(layer, nullptr);
    if (layer) scene->addChild(layer, 50);
    run(0.1f);
    return layer;
  }
  // The picture and count label in slot k, read from what is drawn.
  static std::string iconIn(PackageLayer* layer, int k) {
    // An empty slot has no button and gives an empty name, so a missing icon fails a comparison
    // instead of dereferencing null.
    fz::Button* b = layer->getItemButton(k);
    return b ? b->getNormalImageName() : "";
  }
};

TEST_F(PackageLayerTest, NothingOwnedShowsNineEmptySlotsAndNothingToTap) {
  PackageLayer* layer = open({0, 0, 0, 0, 0});
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->getItemIdArr().empty());
  int slots = 0, buttons = 0;
  layer->getFrame()->walkInDrawOrder([&](fz::Node* n) {
    if (auto* s = dynamic_cast<fz::Sprite*>(n); s && s->getResourceName() == "Package_PropBg.png") ++slots;
    // The window's own close button also hangs under the frame, so it is told apart by its picture
    // and left out of the count.
    if (auto* b = dynamic_cast<fz::Button*>(n); b && b->getNormalImageName() != "dayLoadCloseIcon.png") ++buttons;
  });
  EXPECT_EQ(slots, 9);
  EXPECT_EQ(buttons, 0);
}

TEST_F(PackageLayerTest, OwnedItemsFillTheSlotsInIdOrderWithTheirCounts) {
  PackageLayer* layer = open({3, 0, 2, 1, 0});
  ASSERT_NE(layer, nullptr);
  // Ids with a count of zero take no slot and the rest move up, so a slot number is not an item
  // id: slot 1 holds id 2 here. The two arrays run in parallel, slot by slot.
  EXPECT_EQ(layer->getItemIdArr(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(layer->getItemCountArr(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(iconIn(layer, 0), "dayLoadY.png");
  EXPECT_EQ(iconIn(layer, 1), "dayLoadF.png");
  EXPECT_EQ(iconIn(layer, 2), "dayLoadLife.png");
  EXPECT_EQ(layer->getItemButton(3), nullptr);
  // Slots 0-2 are the top row; each count sits at its icon's lower right.
  fz::Size fs = layer->getFrame()->getContentSize();
  const char* counts[] = {"3", "2", "1"};
  for (int k = 0; k < 3; ++k) {
    // Columns are 155 apart around the frame's middle: k = 0, 1, 2 gives offsets of -155, 0 and
    // +155, all at height 650.
    fz::Vec2 slot(fs.width * 0.5f + 155 * (k - 1), 650);
    EXPECT_EQ(layer->getItemButton(k)->getPosition(), slot) << "slot " << k;
    bool found = false;
    for (fz::Node* n : layer->getFrame()->getChildren()) {
      auto* label = dynamic_cast<fz::Label*>(n);
      // The count labels are plain children of the frame with no link to their slot, so each is
      // recognised by its offset from the icon, and only then is its text compared.
      if (label && label->getPosition() == slot + fz::Vec2(35, -42)) found = label->getString() == counts[k];
    }
    EXPECT_TRUE(found) << "count of slot " << k;
  }
}

TEST_F(PackageLayerTest, TappedItemExplainsItselfAndAnyOtherTouchRemovesTheBubble) {
  PackageLayer* layer = open({3, 0, 2, 1, 0});
  ASSERT_NE(layer, nullptr);
  tapNode(layer->getItemButton(1));  // the ice
  ASSERT_NE(layer->getBubble(), nullptr);
  EXPECT_EQ(layer->getBubbleTitle(), "Ice");
  EXPECT_EQ(layer->getBubbleDescription(), "Make frog\ncan't move\nin 3 steps");
  // Slot 1 is the middle column, where the bubble has room for its full offset of 130 to the
  // right.
  EXPECT_EQ(layer->getBubble()->getPosition(), layer->getItemButton(1)->getPosition() + fz::Vec2(130, 25));

  tapNode(layer->getItemButton(2));  // another item replaces it
  EXPECT_EQ(layer->getBubbleTitle(), "Life");
  // Beside the right column the bubble is pulled back inside the screen.
  fz::Sprite* bubble = layer->getBubble();
  // The clamp makes x depend on the bubble's width, so the right edge is checked in world space
  // against the 720 wide screen, with half a unit for rounding. The height keeps the usual offset
  // of 25.
  EXPECT_LE(bubble->convertToWorldSpace(fz::Vec2(bubble->getContentSize().width, 0)).x, 720.5f);
  EXPECT_EQ(bubble->getPositionY(), layer->getItemButton(2)->getPositionY() + 25);
  // getBubble() answers one bubble only, so the frame's children are counted to catch an old one
  // left behind.
  int bubbles = 0;
  for (fz::Node* n : layer->getFrame()->getChildren())
    if (auto* s = dynamic_cast<fz::Sprite*>(n); s && s->getResourceName() == "Package_Message.png") ++bubbles;
  EXPECT_EQ(bubbles, 1);

  tap(fz::Vec2(360, 1200));  // an empty part of the screen
  EXPECT_EQ(layer->getBubble(), nullptr);
  EXPECT_EQ(layer->getParent() != nullptr, true);  // the window itself stays
}

TEST_F(PackageLayerTest, OpeningAsksForAnAdvertAndCloseShrinksThenRemoves) {
  PackageLayer* layer = open({1, 1, 1, 1, 1});
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getItemIdArr(), (std::vector<int>{0, 1, 2, 3, 4}));
  std::vector<std::string> calls = takeHostCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showFullAd(custom)"), calls.end());
  // Taken before closing, because the layer must not be used once it has been removed.
  fz::Node* parent = layer->getParent();
  layer->MenuCloseCallBack(nullptr);
  // No frame runs between the two calls, so the second meets a layer that is still shrinking. It
  // must neither fail nor disturb the removal, which is due within the 0.2 s that follow.
  layer->MenuCloseCallBack(nullptr);
  run(0.2f);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// ---------------------------------------------------------------- rating prompt

class RateDiologTest : public EventsTest {};

TEST_F(RateDiologTest, GoodAsksTheHostEachTimeAndStays) {
  fz::Scene* scene = runEmptyScene();
  RateDiolog* dialog = RateDiolog::create();
  ASSERT_NE(dialog, nullptr);
  scene->addChild(dialog, 50);
  run(0.1f);
  // Drops whatever was recorded while the prompt opened, so that the exact comparison below sees
  // the two taps alone.
  takeHostCalls();
  tapNode(dialog->getGoodButton());
  tapNode(dialog->getGoodButton());
  EXPECT_EQ(takeHostCalls(), (std::vector<std::string>{"showRate()", "showRate()"}));
  EXPECT_EQ(dialog->getParent(), scene);
}

TEST_F(RateDiologTest, BadAndCloseEachRemoveItAtOnce) {
  for (int which = 0; which < 2; ++which) {
    fz::Scene* scene = runEmptyScene();
    RateDiolog* dialog = RateDiolog::create();
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 50);
    run(0.1f);
    takeHostCalls();
    tapNode(which == 0 ? dialog->getBadButton() : dialog->getCloseButton());
    // No extra run() is needed: the two frames inside tapNode() are all the time the removal gets.
    EXPECT_EQ(scene->getChildrenCount(), 0u) << (which == 0 ? "bad" : "close");
    EXPECT_TRUE(takeHostCalls().empty());
  }
}

TEST_F(RateDiologTest, TouchesBelowThePromptAreSwallowed) {
  fz::Scene* scene = runEmptyScene();
  int clicks = 0;
  fz::Button* below = fz::Button::create("Good.png");
  ASSERT_NE(below, nullptr);
  // Sits exactly at the tapped point with order 1, under the prompt's 50, so a click can reach it
  // only if the prompt lets the touch through.
  below->setPosition(360, 640);
  below->addClickEventListener([&](fz::Ref*) { ++clicks; });
  scene->addChild(below, 1);
  RateDiolog* dialog = RateDiolog::create();
  ASSERT_NE(dialog, nullptr);
  scene->addChild(dialog, 50);
  run(0.1f);
  tap(fz::Vec2(360, 640));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
