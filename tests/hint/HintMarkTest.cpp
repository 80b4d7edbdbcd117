// How the idle hint marks its link's pieces, in the real level scene in this process: a gentle
// pulse, or with reduced motion the pieces' linked picture held still; a touch puts every piece
// back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/BoardTestKit.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/core/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "level/BoardHint.h"
#include "level/BoardHost.h"
#include "level/GameScene.h"
#include "player/HostBridge.h"
#include "player/PlayerInfo.h"
#include "player/RecordingHost.h"

namespace {

// Runs the level scene in this process, with a fixed seed so that the hint is sought on the same
// board in each run.
class HintMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!boardkit::haveGameResources()) GTEST_SKIP() << "no generated resources in " << FZ_RES_DIR;
    mDir = boardkit::startBoardOverGameResources("hintmark");
    PlayerInfo::getInstance()->init();
    HostBridge::setHost(&mHost);
    KernelGame::getInstance()->setIsCanTouch(true);
    KernelGame::setSrand(7);
    GameScene::installFrontLinks();
  }

  void TearDown() override {
    boardkit::endBoard();
    BoardHost::setSceneFactory(nullptr);
    // The reduced motion case leaves the setting on, so it is switched off here, even when an
    // assertion has cut the test short.
    PlayerInfo::getInstance()->saveReducedMotion(false);
    boardkit::releaseGameResources(mDir);
  }

  static void tick(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) fz::Director::getInstance()->tick(1.0f / 60);
  }

  std::filesystem::path mDir;
  RecordingHost mHost;
};

// Pictures are the same when texture and rectangle both agree, so two pieces cut from one shared
// sheet still differ. A frame missing on either side gives false.
bool showsPicture(const Box* box, const std::string& name) {
  const fz::SpriteFrame* want = getBoardFrame(name);
  const fz::SpriteFrame* shown = box->getSpriteFrame();
  return want && shown && shown->getTexture() == want->getTexture() && shown->getRect() == want->getRect();
}

}  // namespace

TEST_F(HintMarkTest, PiecesPulseOrWithReducedMotionWearTheirLinkedPictureStill) {
  struct Case {
    const char* name;
    bool reducedMotion;
  };
  for (const Case& c : {Case{"full motion", false}, Case{"reduced motion", true}}) {
    SCOPED_TRACE(c.name);
    // Stored before the level opens, so the whole case runs under one setting.
    PlayerInfo::getInstance()->saveReducedMotion(c.reducedMotion);
    std::string error;
    ASSERT_TRUE(BoardHost::openLevel(5, {}, &error)) << error;
    ASSERT_TRUE(boardkit::settle(30));
    // Half a second beyond the idle limit, about 30 frames, keeps the check clear of the moment
    // the hint appears.
    tick(BoardHint::kIdleSeconds + 0.5f);
    BoardHint* hint = BoardHint::getLive();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isShown());

    GameMap* map = GameScene::getGameMap();
    // The references keep these boxes alive while frames run, so the same ones can be checked
    // after the touch without asking the hint again.
    std::vector<fz::RefPtr<Box>> pieces;
    for (const model::Pos& p : hint->currentLink())
      if (Box* box = map->getBox(p.row, p.col)) pieces.emplace_back(box);
    ASSERT_GE(pieces.size(), 3u);

    // A pulse is 0.9 s long: samples over a whole one see it grow, or see nothing move.
    float largest = 0, smallest = 10;
    // Sixty frames last 1 s, longer than one pulse, so the peak falls inside wherever the pulse
    // stood at the start. The first scale near 1 replaces both starting extremes.
    for (int frame = 0; frame < 60; ++frame) {
      tick(1.0f / 60);
      for (const auto& box : pieces) {
        largest = std::max(largest, box->getScaleX());
        smallest = std::min(smallest, box->getScaleX());
      }
    }
    for (const auto& box : pieces) {
      const int type = box->getBoxType();
      const std::string linked = KernelGame::getImageOfBoxSelect(type);
      if (c.reducedMotion)
        EXPECT_TRUE(showsPicture(box.get(), linked)) << "type " << type << " without its linked picture";
      else
        EXPECT_FALSE(showsPicture(box.get(), linked)) << "type " << type;
    }
    if (c.reducedMotion) {
      // Equality is exact: a single sample of 1.01 on one piece fails the case.
      EXPECT_EQ(largest, 1.0f) << "a piece moved";
      EXPECT_EQ(smallest, 1.0f) << "a piece moved";
    } else {
      // The largest scale is shared by all the pieces, so one piece reaching 1.08 in one frame is
      // enough.
      EXPECT_GT(largest, 1.05f) << "no piece pulsed";
    }

    // A touch takes the hint away: every piece stands at its size in its own picture again.
    fz::Director* director = fz::Director::getInstance();
    // Press and release get a frame each, so the hint has handled both before it is checked.
    director->queueTouchBegan(fz::Vec2(5, 5));
    tick(1.0f / 60);
    director->queueTouchEnded(fz::Vec2(5, 5));
    tick(1.0f / 60);
    EXPECT_FALSE(hint->isShown());
    for (const auto& box : pieces) {
      EXPECT_EQ(box->getScaleX(), 1.0f);
      // The plain picture is compared as well as the scale, because the reduced motion case
      // changes only the picture.
      EXPECT_TRUE(showsPicture(box.get(), KernelGame::getImageNameByType(box->getBoxType())))
          << "type " << box->getBoxType() << " kept the hint's look";
    }
    // A fresh board and newly installed links let the second case open level 5 anew. After the
    // last case this leaves a started board for TearDown to end.
    boardkit::endBoard();
    boardkit::startBoard();
    GameScene::installFrontLinks();
  }
}
