#include "board/KernelGame.h"

#include <sys/time.h>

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
  mEliminateLogic = EliminateLogic::create();
}

KernelGame::~KernelGame() = default;

void KernelGame::setSrand() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  setSrand(long(now.tv_sec) * 1000 + long(now.tv_usec) / 1000);
}

void KernelGame::setSrand(long seed) { fz::Random48::srand48(seed); }

int KernelGame::getElementTypeByTMX(int id) {
  switch (id) {
    case 0: return 2;     // hole
    case 1: return 1;     // pass-through hole
    case 20: return 4;    // syrup, one layer
    case 21: return 5;    // syrup, two layers
    case 40: return 7;    // monster
    case 50: return 25;   // package
    case 60: return 30;   // cowhide
    case 70: return 31;   // single wall, right edge
    case 71: return 33;   // single wall, top edge
    case 72: return 32;   // double wall, right edge
    case 73: return 34;   // double wall, top edge
    case 100: return 3;   // jam
    case 101: return 23;  // peanut
    default: break;
  }
  if (id >= 6 && id <= 10) return id + 7;    // soda 13..17
  if (id >= 11 && id <= 15) return id + 7;   // jelly 18..22
  if (id >= 30 && id <= 33) return id - 4;   // sugar 26..29
  if (id >= 80 && id <= 84) return id - 72;  // bear 8..12
  return 0;
}

int KernelGame::getAnimationTypeByBoxType(int type) {
  switch (type) {
    case 4: return 0;
    case 5: return 1;
    case 23: return 42;
    case 25: return 22;
    case 31: case 33: return 28;
    case 32: case 34: return 29;
    default: break;
  }
  if (isBearBoxType(type)) return type - 2;   // 6..10
  if (isSodaBoxType(type)) return type - 2;   // 11..15
  if (isJellyBoxType(type)) return type - 1;  // 17..21
  return -1;
}

std::string KernelGame::getImageNameByType(int type) {
  switch (type) {
    case 3: return "guoJiangPZ.png";
    case 4: return "syrup1.png";
    case 5: return "syrup2.png";
    case 7: return "monster_blink_1.png";
    case 23: return "qh_huasheng.png";
    case 24: return "ice.png";
    case 25: return "package.png";
    case 30: return "cowhide.png";
    case 31: case 33: return "single_line.png";
    case 32: case 34: return "double_line.png";
    default: break;
  }
  if (isBearBoxType(type)) return std::string(kColourNames[type - 8]) + "_bear.png";
  if (isSodaBoxType(type)) return std::string(kColourNames[type - 13]) + "_soda.png";
  if (isJellyBoxType(type)) return std::string(kColourNames[type - 18]) + ".png";
  if (type >= 26 && type <= 29) return "sugar" + std::to_string(type - 25) + ".png";
  return "";
}

std::string KernelGame::getImageOfBoxSelect(int type) {
  if (type == Box::kPeanutType) return "qh_huasheng2.png";
  if (isBearBoxType(type)) return std::string(kColourNames[type - 8]) + "_bear2.png";
  if (isSodaBoxType(type)) return std::string(kColourNames[type - 13]) + "_soda2.png";
  if (isJellyBoxType(type)) return std::string(kColourNames[type - 18]) + "2.png";
  return "";
}

bool KernelGame::isSameTypeOfTwoType(int a, int b) {
  int d = a > b ? a - b : b - a;
  return d == 0 || d == 5 || d == 10;
}

bool KernelGame::isSameTypeOfTwoBox(const Box* a, const Box* b) {
  if (!a || !b) return false;
  return isSameTypeOfTwoType(a->getBoxType(), b->getBoxType());
}

bool KernelGame::initMap(const std::string& file) {
  GameMap* map = GameMap::getGameMap();
  if (!map) {
    fz::logDebug("KernelGame::initMap(%s): no board layer is live", file.c_str());
    return false;
  }
  // The elimination logic's timers run with the board it works on.
  EliminateLogic* logic = mEliminateLogic.get();
  if (logic->getParent() != map) {
    logic->removeFromParentAndCleanup(true);
    map->addChild(logic);
  }
  bool built = mInitMapLogic->init(file);
  logic->setEliminateState(0);
  return built;
}

void KernelGame::initDropLogic() { mDropLogic->init(); }

void KernelGame::pushShowEffects(Box* box) {
  if (box && !mShowEffectsArr.contains(box)) mShowEffectsArr.pushBack(box);
}

bool KernelGame::isShowEffects(const Box* box) const { return box && mShowEffectsArr.contains(box); }

void KernelGame::clearShowEffects() { mShowEffectsArr.clear(); }
