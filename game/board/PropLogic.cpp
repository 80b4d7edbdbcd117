#include "board/PropLogic.h"

#include "board/BoardAnimations.h"
#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/ResetLogic.h"
#include "board/model/BoardRules.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kFrostAnimation = 33, kThawAnimation = 34, kBottleAnimation = 35;
constexpr int kDonutBigAnimation = 36, kDonutSmallAnimation = 37;
constexpr float kFrameDelay = 0.1f;
constexpr float kDonutFlight = 0.3f;
constexpr float kBottleFlight = 0.8f;
constexpr float kBottleTurn = 135;
// At kFrameDelay these frames take 1.3 s, longer than the 0.8 s flight of the copied elements, so
// the copies land before the dimming that carries them is removed.
constexpr int kBottleFrames = 13;
// The collection draws in front of the dimming over the goal display.
constexpr float kCollectGlobalZ = 2;
// Out of 255, so the board behind stays visible at about 39 percent dimming.
constexpr uint8_t kDimOpacity = 100;

/// A sprite of an image file or sheet frame; an empty sprite (logged) when it is missing, so
/// the animation around it keeps its timing.
fz::Sprite* spriteOrEmpty(const std::string& name) {
  if (fz::Sprite* sprite = createBoardSprite(name)) return sprite;
  return fz::Sprite::create();
}

/// Where a node's own origin lies on the screen.
fz::Vec2 worldOrigin(const fz::Node* node) { return node->convertToWorldSpace(fz::Vec2(0, 0)); }

/// Where a node's anchor lies on the screen.
fz::Vec2 worldAnchor(const fz::Node* node) {
  // A position is given in the parent's space, so the parent converts it; without a parent it is
  // taken as it is.
  return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

static_assert(PropLogic::kBottle == model::kBoosterJar && PropLogic::kDonut == model::kBoosterDonut &&
              PropLogic::kIce == model::kBoosterIce);

}  // namespace

// ----------------------------------------------------------------------------- aiming

bool PropLogic::isInCellSquare(int row, int col, const fz::Vec2& point) {
  // The grid point is the centre, so the square reaches half a cell each way: a size of 80 around
  // x = 100 would cover 60 to 140.
  const fz::Vec2 centre = GameMap::getGridPoint(row, col);
  const float half = kCellSize / 2;
  return fz::Rect(centre.x - half, centre.y - half, kCellSize, kCellSize).containsPoint(point);
}

bool PropLogic::isCanUseProp(const fz::Vec2& point) {
  const int booster = boardListener().selectedBooster();
  GameMap* map = GameMap::getGameMap();
  if (!map || booster < kBottle || booster > kIce) return false;
  // The booster ids are the model's; which cell the point names is the board's geometry (the jar
  // aims at an element's picture, the donut and the ice at a cell's square), whether the booster
  // takes that cell is the model's rule.
  const model::BoardState& s = map->linkState();
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      const Box* box = map->getBox(r, c);
      const bool under = booster == kBottle ? box && box->getBoundingBox().containsPoint(point) : isInCellSquare(r, c, point);
      if (!under || !model::canAimBooster(s, booster, model::Pos{int8_t(r), int8_t(c)})) continue;
      mUsePropCoord = Coord(r, c);
      return true;
    }
  }
  return false;
}

// ----------------------------------------------------------------------------- affected cells

const std::vector<Coord>& PropLogic::getPropSelectArr() {
  // The returned reference is to this member, which the next call, a frost, a thaw or a donut
  // overwrites; copy it to keep it.
  mPropSelectArr.clear();
  switch (boardListener().selectedBooster()) {
    case kBottle: bottlePropSelect(); break;
    case kDonut: donutPropSelect(); break;
    case kIce: icePropSelect(); break;
    default: break;
  }
  return mPropSelectArr;
}

void PropLogic::icePropSelect() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  // The model works on a snapshot, so asking for the targets leaves the live board as it is.
  for (const model::Pos& p : model::iceTargets(snapshotBoard(map))) mPropSelectArr.emplace_back(p.row, p.col);
}

void PropLogic::donutPropSelect() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  // The block is three by three around the aim and is cut at the border: aimed at (0, 0), it tries
  // rows and columns -1 to 1 and keeps at most the four cells from (0, 0) to (1, 1).
  for (int r = mUsePropCoord.row - 1; r <= mUsePropCoord.row + 1; ++r) {
    for (int c = mUsePropCoord.col - 1; c <= mUsePropCoord.col + 1; ++c) {
      Grid* grid = map->getGrid(r, c);  // none outside the map
      if (grid && !grid->getIsBlank()) mPropSelectArr.emplace_back(r, c);
    }
  }
}

void PropLogic::bottlePropSelect() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  Box* aimed = map->getBox(mUsePropCoord.row, mUsePropCoord.col);
  if (!aimed) return;
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      Box* box = map->getBox(r, c);
      Grid* grid = map->getGrid(r, c);
      // The colour rule lets a peanut match red jelly; the jar never takes one.
      if (!box || !grid || !grid->getIsCanLink() || box->getBoxType() == Box::kPeanutType) continue;
      // Bears, soda and jelly of the aimed colour all match, and so does the aimed element itself
      // when its cell can link.
      if (KernelGame::isSameTypeOfTwoBox(box, aimed)) mPropSelectArr.emplace_back(r, c);
    }
  }
}

// ----------------------------------------------------------------------------- firing

void PropLogic::useProp() {
  // Read once, so boosterSpent names the booster that was fired even if the selection changes
  // meanwhile.
  const int id = boardListener().selectedBooster();
  switch (id) {
    case kBottle: useBottleProp(); break;
    case kDonut: useDonutProp(); break;
    case kIce: useIceProp(); break;
    default:
      fz::logDebug("PropLogic::useProp: no booster is selected (%d)", id);
      // No animation or cycle follows that would give touch back, so it has to happen here.
      KernelGame::getInstance()->setIsCanTouch(true);
      return;
  }
  // Reported once the firing has started; the jar's flight or the frost may still be running.
  boardListener().boosterSpent(id);
}

void PropLogic::useDonutProp() {
  showDonutAnimation();
  // Started at once, without waiting for the donuts to land, and also when there was no board node
  // to draw them on.
  KernelGame::getInstance()->startEliminate();
}

// The elimination is not started here: showBottleCollect does it at the end of the collection, or
// showBottleAnimation when there is nowhere to fly.
void PropLogic::useBottleProp() { showBottleAnimation(); }

void PropLogic::useIceProp() {
  mPropAnimCount = 0;
  // Which monsters freeze, and the countdown they then get, are the model's booster.
  std::vector<Coord> frozen;
  GameMap* map = GameMap::getGameMap();
  // The booster is fired from the touch that aimed it: the state its gesture read.
  model::BoardState state = map ? map->linkState() : model::BoardState{};
  model::MoveResult result;
  if (map && model::applyBooster(state, model::kBoosterIce, model::Pos{int8_t(mUsePropCoord.row), int8_t(mUsePropCoord.col)},
                                 &result)) {
    for (const model::Event& e : result.events)
      if (e.kind == model::EventKind::IceLaid) frozen.emplace_back(e.row, e.col);
  } else {
    fz::logDebug("PropLogic: the ice cannot be aimed at (%d, %d); nothing freezes", mUsePropCoord.row, mUsePropCoord.col);
    state.iceTurn = 0;
    state.iceCount = 0;
    state.haveIce = false;
  }
  mIceTurn = state.iceTurn;
  mIceCount = state.iceCount;
  KernelGame::getInstance()->setIsHaveIce(state.haveIce);
  showFrostAnimation(frozen);
}

void PropLogic::onPropAnimEnd(bool frost) {
  // Each sprite reports once and only the last report goes on: with three sprites the counter goes
  // 2, 1, 0, and the third call gets past this line.
  if (--mPropAnimCount > 0) return;
  mPropAnimCount = 0;
  KernelGame* kernel = KernelGame::getInstance();
  // A cycle that began meanwhile (peanuts after the thawing move) or a pending shuffle gives
  // touch back itself when it is done.
  if (!kernel->getEliminateLogic()->isCycleRunning() && !kernel->getResetLogic()->getIsResetting())
    kernel->setIsCanTouch(true);
  // A tutorial of the ice waits for the frost before its next step.
  if (frost && boardListener().guideRunning()) boardListener().guideStepDone();
}

void PropLogic::showFrostAnimation(const std::vector<Coord>& cells) {
  playBoardEffect("ice_frost.mp3");
  GameMap* map = GameMap::getGameMap();
  mPropSelectArr = cells;
  fz::Node* node = map ? map->getMapNode() : nullptr;
  if (node) {
    for (const Coord& cell : mPropSelectArr) {
      Grid* grid = map->getGrid(cell.row, cell.col);
      if (!grid) continue;
      // Ice laid again over old ice replaces it rather than leaving the old sprite behind.
      if (fz::Sprite* old = grid->getIce()) old->removeFromParent();
      // Starts without a picture; the frost animation supplies the frames.
      fz::Sprite* ice = fz::Sprite::create();
      ice->setPosition(GameMap::getGridPoint(cell.row, cell.col));
      node->addChild(ice, kIceZOrder);
      grid->setIce(ice);
      ++mPropAnimCount;
      // There is no RemoveSelf: the sprite stays as the cell's ice until playIceCount melts it or
      // new ice replaces it.
      ice->runAction(fz::Sequence::create(animateOrWait(kFrostAnimation, 6, kFrameDelay),
                                          fz::CallFunc::create([this] { onPropAnimEnd(true); })));
    }
  }
  // Callbacks are pending, and the last of them unlocks the board through onPropAnimEnd.
  if (mPropAnimCount > 0) return;
  // Nothing could be frozen (every monster under a package): the board must not stay locked.
  mIceCount = 0;
  mIceTurn = 0;
  KernelGame::getInstance()->setIsHaveIce(false);
  KernelGame::getInstance()->setIsCanTouch(true);
  if (boardListener().guideRunning()) boardListener().guideStepDone();
}

void PropLogic::playIceCount(int turnsLeft, bool thawed, const std::vector<model::Pos>& cells) {
  mIceTurn = turnsLeft;
  // A turn without a thaw only stores the new countdown and leaves touch alone.
  if (!thawed) return;
  playBoardEffect("ice_thaw.mp3");
  KernelGame* kernel = KernelGame::getInstance();
  mPropAnimCount = 0;
  // Locked until the last ice has melted; onPropAnimEnd lifts the lock.
  kernel->setIsCanTouch(false);
  kernel->setIsHaveIce(false);
  mIceCount = 0;
  mPropSelectArr.clear();
  GameMap* map = GameMap::getGameMap();
  for (const model::Pos& cell : cells) {
    mPropSelectArr.emplace_back(cell.row, cell.col);
    Grid* grid = map ? map->getGrid(cell.row, cell.col) : nullptr;
    fz::Sprite* ice = grid ? grid->getIce() : nullptr;
    if (!ice) continue;
    // The cell lets go of its ice before the melting starts, so it counts as free of ice at once,
    // while the sprite stays in the scene until RemoveSelf.
    grid->setIce(nullptr);
    ++mPropAnimCount;
    ice->runAction(fz::Sequence::create(animateOrWait(kThawAnimation, 6, kFrameDelay),
                                        fz::CallFunc::create([this] { onPropAnimEnd(false); }), fz::RemoveSelf::create()));
  }
  if (mPropAnimCount == 0) {
    // No ice was left to melt: nothing to wait for.
    mPropAnimCount = 1;
    // The counter of 1 drops to 0 in this call, so the shared ending runs immediately.
    onPropAnimEnd(false);
  }
}

void PropLogic::showDonutAnimation() {
  playBoardEffect("donut.mp3");
  GameMap* map = GameMap::getGameMap();
  fz::Node* node = map ? map->getMapNode() : nullptr;
  if (!node) return;
  // Filled directly rather than through getPropSelectArr, so the cells do not depend on what the
  // listener has selected now.
  mPropSelectArr.clear();
  donutPropSelect();
  const fz::Vec2 centre = GameMap::getGridPoint(mUsePropCoord.row, mUsePropCoord.col);
  for (const Coord& cell : mPropSelectArr) {
    // The aimed cell gets the big donut instead.
    if (cell == mUsePropCoord) continue;
    fz::Sprite* small = spriteOrEmpty("donut_small.png");
    small->setPosition(centre);
    node->addChild(small, kDonutZOrder);
    small->runAction(fz::Sequence::create(fz::MoveTo::create(kDonutFlight, GameMap::getGridPoint(cell.row, cell.col)),
                                          animateOrWait(kDonutSmallAnimation, 4, kFrameDelay),
                                          fz::RemoveSelf::create()));
  }
  fz::Sprite* big = spriteOrEmpty("donut_big.png");
  big->setPosition(centre);
  node->addChild(big, kDonutZOrder + 1);
  // The delay equals the small donuts' flight, so big and small burst together, from 0.3 s on.
  big->runAction(fz::Sequence::create(fz::DelayTime::create(kDonutFlight),
                                      animateOrWait(kDonutBigAnimation, 4, kFrameDelay), fz::RemoveSelf::create()));
}

fz::Node* PropLogic::getTopBar() {
  fz::Node* display = boardListener().goalDisplay();
  if (!display) return nullptr;
  // The bar hangs from the top middle of the screen, the only child so anchored.
  for (fz::Node* child : display->getChildren()) {
    const fz::Vec2 anchor = child->getAnchorPoint();
    // Both values are exact in a float, so the plain comparison holds as long as the anchor was
    // set to them directly. The first match wins.
    if (anchor.x == 0.5f && anchor.y == 1.0f) return child;
  }
  return nullptr;
}

void PropLogic::showBottleAnimation() {
  playBoardEffect("bottle.mp3");
  fz::Node* display = boardListener().goalDisplay();
  GameMap* map = GameMap::getGameMap();
  Box* aimed = map ? map->getBox(mUsePropCoord.row, mUsePropCoord.col) : nullptr;
  fz::Node* bar = getTopBar();
  if (!display || !aimed || !bar) {
    // Nowhere to fly to: the jar still takes its colour.
    fz::logDebug("PropLogic: the jar has no goal display to fly to; collecting at once");
    KernelGame::getInstance()->startEliminate();
    return;
  }
  fz::Sprite* jar = spriteOrEmpty("prop_bottle.png");
  // The jar is a child of the display while the element belongs to the board, so the start point
  // goes through world space.
  jar->setPosition(display->convertToNodeSpace(worldOrigin(aimed) + fz::Vec2(39, 39)));
  display->addChild(jar, kBottleZOrder);
  const fz::Vec2 target = display->convertToNodeSpace(worldOrigin(bar) + fz::Vec2(100, 50));
  // The jar turns by 135 degrees as it flies. The matching elements are still on the board when it
  // lands, since the elimination begins only after the collection.
  jar->runAction(fz::Sequence::create(
      fz::Spawn::create(fz::RotateBy::create(kBottleFlight, kBottleTurn), fz::MoveTo::create(kBottleFlight, target)),
      fz::CallFunc::create([this] { showBottleCollect(); }), fz::RemoveSelf::create()));
}

void PropLogic::showBottleCollect() {
  fz::Node* display = boardListener().goalDisplay();
  fz::Node* bar = getTopBar();
  // The display or its bar may have gone during the flight; the elimination still has to start, or
  // the move would never end.
  if (!display || !bar) {
    KernelGame::getInstance()->startEliminate();
    return;
  }
  fz::LayerColor* dim = fz::LayerColor::create(fz::Color4B(0, 0, 0, kDimOpacity));
  // The flying elements on it keep their own opacity.
  dim->setCascadeOpacityEnabled(false);
  display->addChild(dim, kBottleZOrder);

  fz::Sprite* collect = fz::Sprite::create();
  collect->setPosition(200, 0);
  collect->setGlobalZOrder(kCollectGlobalZ);
  bar->addChild(collect, 10);
  // Keeps the layer alive for the callback even if the display has dropped it by then.
  fz::RefPtr<fz::Node> dimKeep(dim);
  collect->runAction(fz::Sequence::create(animateOrWait(kBottleAnimation, kBottleFrames, kFrameDelay),
                                          fz::CallFunc::create([dimKeep] {
                                            dimKeep->removeFromParent();
                                            // Only now do the real elements pop; until then just
                                            // their copies have moved.
                                            KernelGame::getInstance()->startEliminate();
                                          }),
                                          fz::RemoveSelf::create()));

  GameMap* map = GameMap::getGameMap();
  // Only the flying copies are skipped; the elimination is already queued on the collecting
  // sprite.
  if (!map) return;
  // Start and target are both converted to the dimming layer's space, because the copies are its
  // children.
  const fz::Vec2 target = dim->convertToNodeSpace(worldAnchor(collect) + fz::Vec2(-35, 30));
  // The cells are worked out anew from the listener's current selection, so the bottle must still
  // be selected at this point.
  for (const Coord& cell : getPropSelectArr()) {
    Box* box = map->getBox(cell.row, cell.col);
    if (!box || !box->getSpriteFrame()) continue;
    fz::Sprite* copy = fz::Sprite::createWithSpriteFrame(box->getSpriteFrame());
    if (!copy) continue;
    // Anchored at the bottom middle, so the copy shrinks towards its foot while it flies.
    copy->setAnchorPoint(fz::Vec2(0.5f, 0));
    copy->setPosition(dim->convertToNodeSpace(worldAnchor(box)));
    dim->addChild(copy);
    copy->runAction(fz::Sequence::create(
        fz::Spawn::create(fz::ScaleTo::create(kBottleFlight, 0.2f), fz::MoveTo::create(kBottleFlight, target)),
        fz::RemoveSelf::create()));
  }
}
