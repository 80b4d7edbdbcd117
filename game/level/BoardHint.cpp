#include "level/BoardHint.h"

#include <algorithm>

#include "Solver.h"
#include "board/BoardSnapshot.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/LevelData.h"
#include "player/PlayerInfo.h"

namespace {

constexpr int kPulseTag = 0x4A17;
// Above the board's pieces and link lines, as the tutorial's finger is drawn.
constexpr float kFingerZ = 4;
// Before the goal display's quick-celebration listener (-100): the hint only looks, never claims.
constexpr int kTouchPriority = -110;

bool hintsOn() { return PlayerInfo::getInstance()->getHints() != 0; }

bool hasDialogChild(const fz::Node* node) {
  if (!node) return false;
  for (const fz::Node* child : node->getChildren())
    if (child->getLocalZOrder() >= GameScene::kZDialog) return true;
  return false;
}

/// The middle of a cell's element touch area in world space (the cell's centre without one).
fz::Vec2 cellWorldPoint(const GameMap* map, int row, int col) {
  fz::Vec2 point = GameMap::getGridPoint(row, col);
  if (const Box* box = map->getBox(row, col)) point = box->getPosition() + fz::Vec2(0, 39);
  return map->getMapNode()->convertToWorldSpace(point);
}

}  // namespace

BoardHint* BoardHint::sLive = nullptr;

BoardHint* BoardHint::create() { return fz::createAuto<BoardHint>(); }

bool BoardHint::init() {
  if (!fz::Node::init()) return false;
  if (fz::Sprite* finger = BaseDialog::createSprite("finger.png")) {
    mFinger = finger;
    mFinger->setAnchorPoint(fz::Vec2(0, 1));
    mFinger->setGlobalZOrder(kFingerZ);
    mFinger->setVisible(false);
    addChild(mFinger);
  }
  return true;
}

BoardHint::~BoardHint() {
  for (Box* box : mPulsing) box->release();
  if (sLive == this) sLive = nullptr;
}

void BoardHint::onEnter() {
  fz::Node::onEnter();
  sLive = this;
  mTouchListener = fz::EventListenerTouchOneByOne::create();
  mTouchListener->setSwallowTouches(false);
  mTouchListener->onTouchBegan = [this](fz::Touch*, fz::Event*) {
    clear();
    return false;  // the touch goes on to the board or whatever it was meant for
  };
  fz::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(mTouchListener, kTouchPriority);
  scheduleUpdate();
}

void BoardHint::onExit() {
  clear();
  unscheduleUpdate();
  if (mTouchListener) fz::Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener);
  mTouchListener = nullptr;
  if (sLive == this) sLive = nullptr;
  fz::Node::onExit();
}

bool BoardHint::isBoardReady() {
  GameMap* map = GameScene::getGameMap();
  GameInfo* info = GameInfo::getGameInfo();
  GameScene* scene = GameScene::getGameScene();
  if (!map || !map->getMapNode() || !info || !scene) return false;
  KernelGame* kernel = KernelGame::getInstance();
  if (!kernel->isAtRest()) return false;
  if (GameScene::getNewGuide() || info->getMoves() <= 0 || info->isAllTargetsReached() || !info->getOutcome().empty() ||
      info->getIsRewards())
    return false;
  return !hasDialogChild(scene) && !hasDialogChild(info) && !hasDialogChild(scene->getParent());
}

bool BoardHint::readBoardState(model::BoardState& s) {
  GameMap* map = GameScene::getGameMap();
  if (!map || !GameInfo::getGameInfo()) return false;
  const int rows = map->getMapRow(), cols = map->getMapCol();
  if (rows < 1 || rows > model::kMaxRows || cols < 1 || cols > model::kMaxCols) return false;
  s = snapshotBoard(map);
  // Refills of the one-move look-ahead come from the copy's own generator: never the game's,
  // and the same for the same position so headless runs repeat.
  s.rng = model::Rng48::seeded(long(s.goals.moves) * 7919 + 17);
  return true;
}

model::Link BoardHint::currentLink() const {
  if (!mShownLink.empty()) return mShownLink;
  if (!hintsOn() || !isBoardReady()) return {};
  model::BoardState s;
  if (!readBoardState(s)) return {};
  solver::Rng rng(uint64_t(s.goals.moves) + 1);
  return solver::chooseMove(s, solver::Strength::Casual, rng);
}

void BoardHint::update(float dt) {
  if (!hintsOn() || !isBoardReady()) {
    clear();
    return;
  }
  if (isShown() || mTried) return;
  mIdle += dt;
  if (mIdle < kIdleSeconds) return;
  mTried = true;
  const model::Link link = currentLink();
  if (!link.empty()) show(link);
}

void BoardHint::show(const model::Link& link) {
  GameMap* map = GameScene::getGameMap();
  if (!map || !map->getMapNode()) return;
  mShownLink = link;
  for (const model::Pos& p : link) {
    Box* box = map->getBox(p.row, p.col);
    if (!box) continue;
    box->retain();
    mPulsing.push_back(box);
    mPulseScale.push_back(box->getScaleX());
    const float s = box->getScaleX();
    auto* pulse = fz::RepeatForever::create(fz::Sequence::create(
        fz::EaseSineInOut::create(fz::ScaleTo::create(0.45f, s * 1.08f)),
        fz::EaseSineInOut::create(fz::ScaleTo::create(0.45f, s))));
    pulse->setTag(kPulseTag);
    box->runAction(pulse);
  }
  if (!mFinger || !getParent()) return;
  // The finger goes from the first piece through each next one, once, then lifts away.
  const fz::Vec2 first = convertToNodeSpace(cellWorldPoint(map, link[0].row, link[0].col));
  mFinger->stopAllActions();
  mFinger->setPosition(first);
  mFinger->setOpacity(255);
  mFinger->setVisible(true);
  std::vector<fz::FiniteTimeAction*> path;
  path.push_back(fz::DelayTime::create(0.3f));
  for (size_t i = 1; i < link.size(); ++i)
    path.push_back(fz::MoveTo::create(0.3f, convertToNodeSpace(cellWorldPoint(map, link[i].row, link[i].col))));
  path.push_back(fz::FadeOut::create(0.3f));
  path.push_back(fz::Hide::create());
  mFinger->runAction(fz::Sequence::create(path));
}

void BoardHint::clear() {
  mIdle = 0;
  mTried = false;
  mShownLink.clear();
  for (size_t i = 0; i < mPulsing.size(); ++i) {
    mPulsing[i]->stopActionByTag(kPulseTag);
    mPulsing[i]->setScale(mPulseScale[i]);
    mPulsing[i]->release();
  }
  mPulsing.clear();
  mPulseScale.clear();
  if (mFinger) {
    mFinger->stopAllActions();
    mFinger->setVisible(false);
  }
}
