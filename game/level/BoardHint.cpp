#include "level/BoardHint.h"

#include <algorithm>

#include "board/solver/Solver.h"
#include "board/BoardStage.h"
#include "board/KernelGame.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "level/BaseDialog.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "values/LevelData.h"
#include "player/PlayerInfo.h"

namespace {

// Above the board's pieces and link lines, as the tutorial's finger is drawn.
constexpr float kFingerZ = 4;
// Before the goal display's quick-celebration listener (-100): the hint only looks, never claims.
constexpr int kTouchPriority = -110;

bool hintsOn() { return PlayerInfo::getInstance()->getHints() != 0; }

// A child counts as a dialog by its drawing order alone, so whatever is added at kZDialog or
// higher holds the hint back. A null node has no dialogs.
bool hasDialogChild(const fz::Node* node) {
  if (!node) return false;
  for (const fz::Node* child : node->getChildren())
    if (child->getLocalZOrder() >= GameScene::kZDialog) return true;
  return false;
}

}  // namespace

BoardHint* BoardHint::sLive = nullptr;

BoardHint* BoardHint::create() { return fz::createAuto<BoardHint>(); }

bool BoardHint::init() {
  if (!fz::Node::init()) return false;
  if (fz::Sprite* finger = BaseDialog::createSprite("finger.png")) {
    mFinger = finger;
    // With the anchor at the picture's top left corner, that corner is what lands on the cell
    // points.
    mFinger->setAnchorPoint(fz::Vec2(0, 1));
    mFinger->setGlobalZOrder(kFingerZ);
    mFinger->setVisible(false);
    addChild(mFinger);
  }
  return true;
}

BoardHint::~BoardHint() {
  // Compared with this first, so a hint that has since entered stays registered.
  if (sLive == this) sLive = nullptr;
}

void BoardHint::onEnter() {
  fz::Node::onEnter();
  sLive = this;
  mTouchListener = fz::EventListenerTouchOneByOne::create();
  mTouchListener->setSwallowTouches(false);
  // The callback captures this, so the listener must not outlast the node's stay in the tree;
  // onExit removes it.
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
  GameInfo* info = GameInfo::getGameInfo();
  GameScene* scene = GameScene::getGameScene();
  if (!boardstage::hasCells(GameScene::getGameMap()) || !info || !scene) return false;
  KernelGame* kernel = KernelGame::getInstance();
  if (!kernel->isAtRest()) return false;
  if (GameScene::getNewGuide() || info->getMoves() <= 0 || info->isAllTargetsReached() || !info->getOutcome().empty() ||
      info->getIsRewards())
    return false;
  // Dialogs can hang on the scene, on the goal display or on the scene's parent, so all three are
  // searched.
  return !hasDialogChild(scene) && !hasDialogChild(info) && !hasDialogChild(scene->getParent());
}

bool BoardHint::readBoardState(model::BoardState& s) {
  // With 20 moves left the seed is 20 * 7919 + 17 = 158397.
  if (!GameInfo::getGameInfo() || !boardstage::readState(GameScene::getGameMap(), s)) return false;
  // Refills of the one-move look-ahead come from the copy's own generator: never the game's,
  // and the same for the same position so headless runs repeat.
  s.rng = model::Rng48::seeded(long(s.goals.moves) * 7919 + 17);
  return true;
}

model::Link BoardHint::currentLink() const {
  // While a link is displayed it is the answer, so callers get what the player sees and not a
  // second choice.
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
  if (isShown()) {
    // A single pass is easy to miss: the finger comes back while the board stays idle.
    mSinceTrace += dt;
    if (mSinceTrace >= mTraceSeconds + kTracePauseSeconds) traceFinger();
    return;
  }
  if (mTried) return;
  mIdle += dt;
  if (mIdle < kIdleSeconds) return;
  mTried = true;
  const model::Link link = currentLink();
  if (!link.empty()) show(link);
}

void BoardHint::show(const model::Link& link) {
  GameMap* map = GameScene::getGameMap();
  if (!boardstage::hasCells(map)) return;
  mShownLink = link;
  mMark.start(map, link, PlayerInfo::getInstance()->getReducedMotion() != 0);
  traceFinger();
}

bool BoardHint::isFingerShown() const { return mFinger && mFinger->isVisible(); }

void BoardHint::traceFinger() {
  mSinceTrace = 0;
  GameMap* map = GameScene::getGameMap();
  const model::Link& link = mShownLink;
  // With reduced motion the still linked pictures are the hint: nothing moves over them.
  if (!mFinger || !getParent() || link.empty() || !boardstage::hasCells(map) ||
      PlayerInfo::getInstance()->getReducedMotion() != 0)
    return;
  // The finger goes from the first piece through each next one, then lifts away.
  const fz::Vec2 first = convertToNodeSpace(boardstage::cellTouchPoint(map, link[0].row, link[0].col));
  mFinger->stopAllActions();
  mFinger->setPosition(first);
  mFinger->setOpacity(255);
  mFinger->setVisible(true);
  std::vector<fz::FiniteTimeAction*> path;
  path.push_back(fz::DelayTime::create(0.3f));
  for (size_t i = 1; i < link.size(); ++i)
    path.push_back(fz::MoveTo::create(0.3f, convertToNodeSpace(boardstage::cellTouchPoint(map, link[i].row, link[i].col))));
  path.push_back(fz::FadeOut::create(0.3f));
  path.push_back(fz::Hide::create());
  mTraceSeconds = 0.3f * float(link.size() + 1);
  // Shown to a player at rest: it moves at the ambient frame rate, as the board's other idle
  // animations do (the timing is the same).
  fz::Sequence* walk = fz::Sequence::create(path);
  walk->setAmbient(true);
  mFinger->runAction(walk);
}

void BoardHint::clear() {
  mIdle = 0;
  mSinceTrace = 0;
  mTried = false;
  mShownLink.clear();
  mMark.stop();
  if (mFinger) {
    mFinger->stopAllActions();
    mFinger->setVisible(false);
  }
}
