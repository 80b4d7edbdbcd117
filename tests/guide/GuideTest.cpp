// The tutorial overlay on the real tutorial boards, driven by touches as a player would: the
// steps in order, the lifted path and the finger's route, a release off the path repeating the
// step without its words, the booster gate and the booster step, the self-advancing steps, the
// end of the tutorial (event, gates lifted, nothing left above the board's drawing order) and the
// levels that must show no overlay.
#include <cmath>

#include "GuideTestSupport.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "level/GameData.h"
#include "level/GameInfo.h"
#include "level/GameProp.h"
#include "level/GameScene.h"
#include "values/LevelData.h"
#include "level/NewGuide.h"
#include "level/NewGuideSteps.h"
#include "player/PlayerInfo.h"

namespace guidetest {
namespace {

using Cells = std::vector<std::pair<int, int>>;

std::vector<Coord> coords(const Cells& cells) {
  std::vector<Coord> out;
  for (auto [r, c] : cells) out.emplace_back(r, c);
  return out;
}

fz::Vec2 fingerTip() {
  fz::Sprite* finger = NewGuide::getLiveGuide()->getFinger();
  return finger->getParent()->convertToWorldSpace(finger->getPosition());
}

/// Every node of the subtree is drawn at global order 0.
bool allLowered(fz::Node* node) {
  bool lowered = true;
  node->walkInDrawOrder([&lowered](fz::Node* n) { lowered = lowered && n->getGlobalZOrder() == 0; });
  return lowered;
}

// ---------------------------------------------------------------- the script and the catalogue

TEST_F(GuideTest, EveryTutorialLevelOfTheCatalogueHasAScriptAndNoStepThatCannotEnd) {
  GameData* data = GameData::getInstance();
  std::vector<int> withPaths;
  for (int level = 1; level <= 175; ++level) {
    LevelData* record = data->getLevelDataByLevel(level - 1);
    if (!record || record->getGuidePath().empty()) continue;
    withPaths.push_back(level);
    const auto paths = record->getGuidePath();
    const int type = record->getGuideType();
    for (int k = 0; k < int(paths.size()); ++k) {
      const GuideStep* row = NewGuideSteps::find(level, k);
      ASSERT_NE(row, nullptr) << "level " << level << " step " << k << " has no words";
      // A step ends by its next button, by its link, by itself, or (booster guides after the
      // first step) by the booster being picked or used; anything else would hold the board.
      const bool ends = row->next || row->action == GuideAction::SecondBalloon || row->autoNext > 0 ||
                        paths[size_t(k)].size() >= 3 || (type >= 2 && k >= 1);
      EXPECT_TRUE(ends) << "level " << level << " step " << k << " cannot end";
      // A step with a next button must not also wait for a link on its path.
      if (row->next) {
        EXPECT_LT(paths[size_t(k)].size(), 3u) << "level " << level << " step " << k;
      }
    }
    for (const GuideStep& row : NewGuideSteps::getAll())
      if (row.level == level) {
        EXPECT_LT(row.step, int(paths.size())) << "level " << level << " has no step " << row.step;
      }
  }
  EXPECT_EQ(withPaths, NewGuideSteps::getLevels());
}

// ---------------------------------------------------------------- a link tutorial

TEST_F(GuideTest, LevelOneRunsItsFourStepsAndGivesThePlayBack) {
  ASSERT_TRUE(openLevel(1));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  GameMap* map = GameScene::getGameMap();
  GameInfo* info = GameScene::getGameInfo();
  KernelGame* kernel = KernelGame::getInstance();
  EXPECT_TRUE(NewGuide::getIsHaveGuide());
  EXPECT_EQ(g->getOpacity(), 100);
  EXPECT_FALSE(kernel->getIsKeyboard()) << "the back key opens no pause over a tutorial";

  // Step 0: words and next button; the placeholder cell is lifted and put back at once.
  EXPECT_EQ(shownText(), "Welcome to the magical world. Let me show you the cute elements of it!");
  EXPECT_EQ(map->getGuidePath(), coords({{0, 0}}));
  EXPECT_FALSE(g->getFinger()->isVisible());
  EXPECT_EQ(boxAt(0, 0)->getGlobalZOrder(), 0);
  EXPECT_EQ(g->getWordLabel()->getPosition(), g->getWordBG()->getPosition() + fz::Vec2(20, 0));

  // Neither the back key nor the pause button opens the pause dialog while the overlay is up.
  fz::Director::getInstance()->queueKey(fz::KeyCode::Back, true);
  fz::Director::getInstance()->queueKey(fz::KeyCode::Back, false);
  tick(2.0f / 60);
  info->onPauseClicked(nullptr);
  tick(2.0f / 60);
  EXPECT_TRUE(BaseDialog::getOpenDialogNames().empty());

  // Step 1: the link path, lifted, with the finger on it.
  ASSERT_TRUE(pressNext());
  const Cells path = {{1, 2}, {1, 3}, {2, 4}, {2, 5}};
  EXPECT_EQ(shownText(), "Try to use your finger to match these elements. Are they cute?");
  EXPECT_EQ(map->getGuidePath(), coords(path));
  EXPECT_EQ(g->getNextButton(), nullptr);
  EXPECT_TRUE(g->getFinger()->isVisible());
  ASSERT_EQ(g->getFingerPointArr().size(), path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    Box* box = boxAt(path[i].first, path[i].second);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getGlobalZOrder(), 2);
    const fz::Vec2 centre = box->convertToWorldSpace(fz::Vec2(0, 0)) + fz::Vec2(39, 39);
    EXPECT_EQ(g->getFingerPointArr()[i], centre);
  }

  // A link released short of the path, and a tap off it: the same step again, no move, no words.
  drag({{1, 2}, {1, 3}});
  tapAt(cellPoint(5, 5));
  EXPECT_EQ(g->getStep(), 2);
  EXPECT_EQ(g->getWordsShownCount(), 2);
  EXPECT_TRUE(g->getFinger()->isVisible());
  EXPECT_EQ(info->getMoves(), 25);
  EXPECT_EQ(map->getGuidePath(), coords(path));

  // The guided link: the overlay steps aside during the move and comes back with step 2.
  drag(path);
  tick(3.0f / 60);
  EXPECT_FALSE(g->isVisible());
  EXPECT_TRUE(map->getGuidePath().empty());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(g->isVisible());
  EXPECT_EQ(info->getMoves(), 24);
  EXPECT_EQ(shownText(), "Easy, right? This level needs to collect 10 red elements");
  EXPECT_EQ(g->getWordLabel()->getPosition(), g->getWordBG()->getPosition() + fz::Vec2(40, -10));
  fz::Sprite* goalIcon = info->getTargetIconAt(0);
  EXPECT_EQ(goalIcon->getGlobalZOrder(), 2) << "the goal counters are raised";

  // Step 3: a finger points at the goal panel, which is raised whole.
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(shownText(), "Collect defined numbers and types within limited moves.");
  fz::Node* pointer = nullptr;
  for (fz::Node* child : g->getChildren())
    if (child != g->getFinger() && child->getGlobalZOrder() == 10) pointer = child;
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->getPosition(), fz::Vec2(220, 1140));
  EXPECT_EQ(info->getMovesLabel()->getGlobalZOrder(), 2);

  // The last next: "clearNewGuide", the overlay gone, links free, the back key back.
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(clearCount(), 1);
  EXPECT_EQ(GameScene::getNewGuide(), nullptr);
  EXPECT_EQ(NewGuide::getLiveGuide(), nullptr);
  EXPECT_FALSE(NewGuide::getIsHaveGuide());
  EXPECT_TRUE(kernel->getIsKeyboard());
  EXPECT_TRUE(map->getGuidePath().empty());
  EXPECT_TRUE(allLowered(info));
  EXPECT_TRUE(allLowered(map));
  info->onPauseClicked(nullptr);
  tick(2.0f / 60);
  EXPECT_EQ(BaseDialog::getOpenDialogNames(), std::vector<std::string>{"PauseDialog"});
}

TEST_F(GuideTest, TheFingerWalksThePathAndStartsAgainForever) {
  ASSERT_TRUE(openLevel(4));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(pressNext());  // step 1: the link around the bear
  const std::vector<fz::Vec2> points = g->getFingerPointArr();
  ASSERT_EQ(points.size(), 4u);
  // The tap's last frame already ran 1/60 s of the route.
  auto near = [](const fz::Vec2& a, const fz::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y) < 8; };
  EXPECT_TRUE(near(fingerTip(), points[0]));
  EXPECT_LT(g->getFinger()->getOpacity(), 40);
  tick(0.75f);  // faded in, resting on the first point
  EXPECT_TRUE(near(fingerTip(), points[0]));
  EXPECT_EQ(g->getFinger()->getOpacity(), 255);
  // Each point is reached 0.5 s after the one before; the first move (onto the first point) ends
  // at 1.0 s.
  tick(0.25f);
  for (size_t k = 1; k < points.size(); ++k) {
    tick(0.5f);
    EXPECT_TRUE(near(fingerTip(), points[k])) << "point " << k;
  }
  tick(0.5f);  // faded out, back at the first point
  EXPECT_TRUE(near(fingerTip(), points[0]));
  EXPECT_LT(g->getFinger()->getOpacity(), 40);
  tick(0.75f);
  EXPECT_EQ(g->getFinger()->getOpacity(), 255) << "the route repeats";

  // A link started on the path stops and hides the finger.
  drag({{3, 2}, {3, 3}}, false);
  EXPECT_FALSE(g->getFinger()->isVisible());
  fz::Director::getInstance()->queueTouchEnded(cellPoint(3, 3));
  tick(2.0f / 60);
  EXPECT_TRUE(g->getFinger()->isVisible()) << "the short link brought the route back";
}

TEST_F(GuideTest, NothingTheTutorialLiftedStaysAboveTheBoardAfterIt) {
  ASSERT_TRUE(openLevel(4));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  Box* bear = boxAt(4, 3);
  ASSERT_NE(bear, nullptr);
  EXPECT_EQ(bear->getGlobalZOrder(), 2);
  ASSERT_NE(bear->getBearLabel(), nullptr);
  EXPECT_EQ(bear->getBearLabel()->getGlobalZOrder(), 3);
  ASSERT_TRUE(pressNext());
  drag({{3, 2}, {3, 3}, {3, 4}, {4, 3}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(shownText(), "Finding the Crystal Bear \nneeds to match 6 red color.");
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(GameScene::getNewGuide(), nullptr);
  EXPECT_TRUE(allLowered(GameScene::getGameMap()));
}

TEST_F(GuideTest, ARepeatedStepKeepsItsFingerHiddenAndLowersItsCellAgain) {
  ASSERT_TRUE(openLevel(5));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  Grid* jamCell = GameScene::getGameMap()->getGrid(3, 3);
  ASSERT_NE(jamCell->getGuoJiang(), nullptr);
  EXPECT_EQ(shownText(), "Mystrious jams show up.");
  EXPECT_EQ(jamCell->getGuoJiang()->getGlobalZOrder(), 5);
  EXPECT_EQ(boxAt(3, 3)->getGlobalZOrder(), 2) << "lowered only when the step comes again";

  tapAt(cellPoint(0, 0));
  EXPECT_EQ(g->getStep(), 1);
  EXPECT_EQ(g->getWordsShownCount(), 1);
  EXPECT_FALSE(g->getFinger()->isVisible());
  EXPECT_EQ(boxAt(3, 3)->getGlobalZOrder(), 0);
  ASSERT_NE(g->getNextButton(), nullptr) << "the balloon keeps its button";

  ASSERT_TRUE(pressNext());
  EXPECT_EQ(jamCell->getGuoJiang()->getGlobalZOrder(), 0) << "the next button puts the jam back";
  EXPECT_EQ(shownText(), "Try to remove elements on the jam. \nSurprises are waiting for you. ");
}

TEST_F(GuideTest, LevelThreeEndsOnTheSecondBalloonsButton) {
  ASSERT_TRUE(openLevel(3));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(boxAt(3, 3)->getGlobalZOrder(), 2);
  EXPECT_EQ(boxAt(4, 3)->getGlobalZOrder(), 2);
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(shownText(), "Why there are some chocolate bars?");
  ASSERT_NE(g->getSecondLabel(), nullptr);
  EXPECT_EQ(g->getSecondLabel()->getString(), "Elements beside the chocolate can\u2019t be removed");
  fz::Node* next = g->getNextButton();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getParent(), g->getSecondLabel()->getParent()) << "the button sits on the second balloon";
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(clearCount(), 1);
  EXPECT_EQ(GameScene::getNewGuide(), nullptr);
}

// ---------------------------------------------------------------- a booster tutorial

TEST_F(GuideTest, TheDonutTutorialArmsOnlyTheDonutAndEndsWhenItIsUsed) {
  ASSERT_TRUE(openLevel(10));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  GameProp* bar = GameScene::getGameProp();
  fz::Sprite* donut = bar->getPropById(1);
  EXPECT_EQ(g->getGuideProp(), donut);
  EXPECT_EQ(donut->getGlobalZOrder(), 2);
  EXPECT_EQ(shownText(), "You got 3 donuts, exciting? \nTake look what it is!");
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(shownText(), "Click to choose eqpt.");
  EXPECT_EQ(g->getFingerPointArr().front(), centreOf(donut)) << "the route starts at the booster";

  // The jar is unlocked on level 10, but the tutorial lets only its own booster be picked.
  tapAt(centreOf(bar->getPropById(0)));
  EXPECT_EQ(bar->getSelectPropId(), -1);
  EXPECT_FALSE(bar->getIsPropArmed());
  EXPECT_EQ(shownText(), "Click to choose eqpt.");

  tapAt(centreOf(donut));
  EXPECT_EQ(bar->getSelectPropId(), 1);
  EXPECT_TRUE(bar->getIsPropArmed());
  EXPECT_EQ(shownText(), "Use it on the yellow jelly.");

  const int donutsBefore = GameProp::getOwnedCount(1);
  tapAt(cellPoint(3, 4));
  ASSERT_TRUE(settle());
  EXPECT_EQ(GameProp::getOwnedCount(1), donutsBefore - 1) << "the donut was used";
  EXPECT_EQ(clearCount(), 1);
  EXPECT_EQ(GameScene::getNewGuide(), nullptr);
  EXPECT_EQ(donut->getGlobalZOrder(), 0);
  EXPECT_TRUE(KernelGame::getInstance()->getIsKeyboard());
}

// ---------------------------------------------------------------- self-advancing steps

TEST_F(GuideTest, LevelOneHundredOneMovesOnByItselfAfterFourSeconds) {
  ASSERT_TRUE(openLevel(101));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(shownText(), "Mystrious jams show up.");
  EXPECT_TRUE(g->getWordBG()->getChildren().empty()) << "no portrait, no button";
  tick(3.9f);
  EXPECT_EQ(shownText(), "Mystrious jams show up.");
  tick(0.2f);
  EXPECT_EQ(shownText(), "Try to remove elements on the jam. \nSurprises are waiting for you. ");
  EXPECT_EQ(GameScene::getGameMap()->getGuidePath(), coords({{3, 2}, {3, 3}, {3, 4}}));

  drag({{3, 2}, {3, 3}, {3, 4}});
  ASSERT_TRUE(settle());
  EXPECT_EQ(shownText(), "Surprise? Come and cover \nthe map with jam");
  tick(3.9f);
  EXPECT_NE(GameScene::getNewGuide(), nullptr);
  tick(0.2f);
  EXPECT_EQ(GameScene::getNewGuide(), nullptr);
  EXPECT_EQ(clearCount(), 1);
}

// ---------------------------------------------------------------- no overlay

TEST_F(GuideTest, NoOverlayForALevelWithoutPathOrWithAnUnknownKindOfTutorial) {
  ASSERT_TRUE(openLevel(9));
  ASSERT_TRUE(PlayerInfo::getInstance()->getCurLevelData()->getGuidePath().empty());
  EXPECT_EQ(NewGuide::create(), nullptr);
  EXPECT_EQ(showGuide(), nullptr);
  EXPECT_TRUE(KernelGame::getInstance()->getIsKeyboard());
  EXPECT_FALSE(NewGuide::getIsHaveGuide());

  ASSERT_TRUE(openLevel(1));
  LevelData* record = PlayerInfo::getInstance()->getCurLevelData();
  LevelData odd = *record;
  odd.setGuideType(7);
  PlayerInfo::getInstance()->setCurLevelData(&odd);
  EXPECT_EQ(NewGuide::create(), nullptr) << "a tutorial no step can end would hold the board for good";
  EXPECT_TRUE(GameScene::getGameMap()->getGuidePath().empty());
  PlayerInfo::getInstance()->setCurLevelData(record);
}

}  // namespace
}  // namespace guidetest
