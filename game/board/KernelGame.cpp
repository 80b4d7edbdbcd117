/*
 * Maps element type numbers to animation numbers and sprite-frame names, and ties the board's
 * logic objects together behind one process-wide instance. The type lookups are static and read no
 * board state. initMap binds the instance to a level: it stores the listener, moves the
 * elimination node under the live layer, builds the map and only then resets the elimination
 * state. Questions to the level go through boardListener(), which falls back to a default listener
 * while none is set.
 */
#include "board/KernelGame.h"

#include <sys/time.h>

#include "board/BoardListener.h"
#include "board/Box.h"
#include "board/DropLogic.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/InitMapLogic.h"
#include "board/PropLogic.h"
#include "board/ResetLogic.h"
#include "board/SpecialLogic.h"
#include "engine/base/Log.h"
#include "engine/base/Random48.h"

namespace {

// Colour families in the order red, yellow, blue, green, purple.
const char* const kColourNames[5] = {"red", "yellow", "blue", "green", "purple"};

}  // namespace

KernelGame* KernelGame::getInstance() {
  static KernelGame* sInstance = new KernelGame();  // lives until the process ends
  return sInstance;
}

KernelGame::KernelGame()
    : mDropLogic(std::make_unique<DropLogic>()),
      mInitMapLogic(std::make_unique<InitMapLogic>()),
      mSpecialLogic(std::make_unique<SpecialLogic>()),
      mResetLogic(std::make_unique<ResetLogic>()),
      mPropLogic(std::make_unique<PropLogic>()) {
  // The RefPtr holds its own reference, so the node survives leaving one level's layer until
  // initMap adds it to the next.
  mEliminateLogic = EliminateLogic::create();
}

KernelGame::~KernelGame() = default;

void KernelGame::setSrand() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  // Both parts are brought to milliseconds: 12 s and 345678 us give 12345.
  setSrand(long(now.tv_sec) * 1000 + long(now.tv_usec) / 1000);
}

void KernelGame::setSrand(long seed) { fz::Random48::srand48(seed); }

int KernelGame::getElementTypeByTMX(int id) { return model::elementTypeByMapId(id); }

int KernelGame::getAnimationTypeByBoxType(int type) {
  switch (type) {
    case model::kSyrup1: return 0;
    case model::kSyrup2: return 1;
    case model::kPeanut: return 42;
    case model::kPackage: return 22;
    // The animation depends on a wall's strength, not its edge, so right and top walls share a
    // number.
    case model::kWallRight1: case model::kWallTop1: return 28;
    case model::kWallRight2: case model::kWallTop2: return 29;
    default: break;
  }
  if (isBearBoxType(type)) return type - 2;   // 6..10
  if (isSodaBoxType(type)) return type - 2;   // 11..15
  // Soda ends at 15 and jelly starts at 17, hence the smaller offset: jelly type 18 gives 17.
  if (isJellyBoxType(type)) return type - 1;  // 17..21
  return -1;
}

std::string KernelGame::getImageNameByType(int type) {
  switch (type) {
    case model::kJam: return "guoJiangPZ.png";
    case model::kSyrup1: return "syrup1.png";
    case model::kSyrup2: return "syrup2.png";
    case model::kMonster: return "monster_blink_1.png";
    case model::kPeanut: return "qh_huasheng.png";
    case model::kIce: return "ice.png";
    case model::kPackage: return "package.png";
    case model::kCowhide: return "cowhide.png";
    case model::kWallRight1: case model::kWallTop1: return "single_line.png";
    case model::kWallRight2: case model::kWallTop2: return "double_line.png";
    default: break;
  }
  // colourOf is the index into the five names, so it has to be 0 to 4; it is asked only once a
  // family test has passed.
  if (isBearBoxType(type)) return std::string(kColourNames[model::colourOf(type)]) + "_bear.png";
  if (isSodaBoxType(type)) return std::string(kColourNames[model::colourOf(type)]) + "_soda.png";
  if (isJellyBoxType(type)) return std::string(kColourNames[model::colourOf(type)]) + ".png";
  // File numbers count from 1: kSugar1 gives sugar1.png, the next type sugar2.png.
  if (model::isSugar(type)) return "sugar" + std::to_string(type - model::kSugar1 + 1) + ".png";
  return "";
}

std::string KernelGame::getImageOfBoxSelect(int type) {
  if (type == Box::kPeanutType) return "qh_huasheng2.png";
  if (isBearBoxType(type)) return std::string(kColourNames[model::colourOf(type)]) + "_bear2.png";
  if (isSodaBoxType(type)) return std::string(kColourNames[model::colourOf(type)]) + "_soda2.png";
  if (isJellyBoxType(type)) return std::string(kColourNames[model::colourOf(type)]) + "2.png";
  return "";
}

bool KernelGame::isSameTypeOfTwoType(int a, int b) { return model::isSameColour(a, b); }

bool KernelGame::isSameTypeOfTwoBox(const Box* a, const Box* b) {
  if (!a || !b) return false;
  return isSameTypeOfTwoType(a->getBoxType(), b->getBoxType());
}

BoardListener& boardListener() {
  static BoardListener plain;
  // Looked up on every call, so a setListener takes effect at once and callers need no null check.
  BoardListener* listener = KernelGame::getInstance()->getListener();
  return listener ? *listener : plain;
}

bool KernelGame::isAtRest() const {
  return getIsCanTouch() && !mEliminateLogic->isCycleRunning() && mEliminateLogic->getEliminateState() == 0;
}

void KernelGame::shuffleIfStuck() {
  if (boardListener().shuffleWhenStuck()) mResetLogic->isResetGame();
}

bool KernelGame::initMap(const std::string& file, BoardListener* listener) {
  // Set before the checks and the build, so it stays set even when false is returned; the owner
  // still has to take itself out.
  mListener = listener;
  GameMap* map = GameMap::getGameMap();
  if (!map) {
    fz::logDebug("KernelGame::initMap(%s): no board layer is live", file.c_str());
    return false;
  }
  // The elimination logic's timers run with the board it works on.
  EliminateLogic* logic = mEliminateLogic.get();
  // A node has one parent at a time, so it leaves the old layer first; building again on the same
  // layer skips the move.
  if (logic->getParent() != map) {
    logic->removeFromParentAndCleanup(true);
    map->addChild(logic);
  }
  bool built = mInitMapLogic->init(file);
  // Reset after a failed build too, because isAtRest requires state 0.
  logic->setEliminateState(0);
  return built;
}

void KernelGame::initDropLogic() { mDropLogic->init(); }

void KernelGame::pushShowEffects(Box* box) {
  if (box && !mShowEffectsArr.contains(box)) mShowEffectsArr.pushBack(box);
}

bool KernelGame::isShowEffects(const Box* box) const { return box && mShowEffectsArr.contains(box); }

void KernelGame::clearShowEffects() { mShowEffectsArr.clear(); }
