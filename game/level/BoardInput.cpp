#include "level/BoardInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "board/BoardStage.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/model/BoardRules.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "level/BoardHint.h"
#include "level/ButtonFocus.h"
#include "level/GameInfo.h"
#include "level/GameProp.h"
#include "level/GameScene.h"
#include "player/PlayerInfo.h"

namespace {

constexpr float kScanSlack = 1e-4f;

// Before the hint's and the goals' touch listeners and every node's keys: the layer looks first.
constexpr int kKeyPriority = -130;
constexpr int kTouchPriority = -120;
// Over the pieces, their link lines and what the tutorial lifts; under the hint's finger.
constexpr float kCursorZ = 3.5f;
constexpr int kCursorPixels = 92;
constexpr int kPulseTag = 0x6C2B;

bool hasDialogChild(const fz::Node* node) {
  if (!node) return false;
  for (const fz::Node* child : node->getChildren())
    if (child->getLocalZOrder() >= GameScene::kZDialog) return true;
  return false;
}

bool reducedMotion() { return PlayerInfo::getInstance()->getReducedMotion() != 0; }

// A square ring a little larger than a piece: a thick white band between two dark edges, so that it
// reads on light and dark pieces alike.
fz::Texture* cursorTexture() {
  const int n = kCursorPixels;
  std::vector<uint8_t> pixels(size_t(n * n * 4), 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
      // Rounded corners: the distance from the corner's circle counts as the edge there.
      const int r = 14;
      int cornerEdge = edge;
      const int cx = x < r ? r - x : (x > n - 1 - r ? x - (n - 1 - r) : 0);
      const int cy = y < r ? r - y : (y > n - 1 - r ? y - (n - 1 - r) : 0);
      if (cx > 0 && cy > 0) {
        const int d2 = cx * cx + cy * cy;
        int d = 0;
        while ((d + 1) * (d + 1) <= d2) ++d;
        cornerEdge = r - d;
        if (cornerEdge < 0) continue;
      }
      uint8_t* p = &pixels[size_t((y * n + x) * 4)];
      if (cornerEdge < 2 || (cornerEdge >= 8 && cornerEdge < 10)) {
        p[0] = 40, p[1] = 24, p[2] = 60, p[3] = 255;
      } else if (cornerEdge < 8) {
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    }
  }
  return fz::Texture::createWithRgba(n, n, std::move(pixels), "board_cursor");
}

// The arrows, their letters and the numeric keypad's eight directions, as steps of (row, column).
bool directionOf(fz::KeyCode code, int& dRow, int& dCol, int& arrow) {
  using K = fz::KeyCode;
  arrow = -1;
  dRow = dCol = 0;
  switch (code) {
    case K::Up: case K::W: case K::PadUp: dRow = 1, arrow = 0; return true;
    case K::Down: case K::S: case K::PadDown: dRow = -1, arrow = 1; return true;
    case K::Left: case K::A: case K::PadLeft: dCol = -1, arrow = 2; return true;
    case K::Right: case K::D: case K::PadRight: dCol = 1, arrow = 3; return true;
    case K::Keypad8: dRow = 1; return true;
    case K::Keypad2: dRow = -1; return true;
    case K::Keypad4: dCol = -1; return true;
    case K::Keypad6: dCol = 1; return true;
    case K::Keypad7: dRow = 1, dCol = -1; return true;
    case K::Keypad9: dRow = 1, dCol = 1; return true;
    case K::Keypad1: dRow = -1, dCol = -1; return true;
    case K::Keypad3: dRow = -1, dCol = 1; return true;
    default: return false;
  }
}

bool isActKey(fz::KeyCode code) {
  using K = fz::KeyCode;
  return code == K::Space || code == K::Enter || code == K::Keypad5 || code == K::KeypadEnter || code == K::PadA;
}

const int kArrowStep[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};

}  // namespace

BoardInput* BoardInput::sLive = nullptr;

BoardInput* BoardInput::create() { return fz::createAuto<BoardInput>(); }

bool BoardInput::init() { return fz::Node::init(); }

BoardInput::~BoardInput() {
  if (sLive == this) sLive = nullptr;
}

void BoardInput::onEnter() {
  fz::Node::onEnter();
  sLive = this;
  fz::EventDispatcher* dispatcher = fz::Director::getInstance()->getEventDispatcher();
  mKeyListener = fz::EventListenerKeyboard::create();
  mKeyListener->onKeyPressed = [this](fz::KeyCode code, fz::Event* event) {
    if (onKey(code, true)) event->stopPropagation();
  };
  mKeyListener->onKeyReleased = [this](fz::KeyCode code, fz::Event* event) {
    if (onKey(code, false)) event->stopPropagation();
  };
  dispatcher->addEventListenerWithFixedPriority(mKeyListener, kKeyPriority);
  mTouchListener = fz::EventListenerTouchOneByOne::create();
  mTouchListener->setSwallowTouches(true);
  mTouchListener->onTouchBegan = [this](fz::Touch* touch, fz::Event*) {
    if (buttonfocus::isPressing() || mTapping) return false;  // a key's own tap: no finger came
    // The player took up the finger: the cursor goes until the next key, unless a link the keys
    // started is still being drawn (the board takes no finger then).
    if (!mOwnsLink || PlayerInfo::getInstance()->getTapToLink() != 0) hideCursor();
    return onTapBegan(touch->getLocation());
  };
  mTouchListener->onTouchEnded = [this](fz::Touch* touch, fz::Event*) { onTapEnded(touch->getLocation()); };
  dispatcher->addEventListenerWithFixedPriority(mTouchListener, kTouchPriority);
  scheduleUpdate();
}

void BoardInput::onExit() {
  unscheduleUpdate();
  fz::EventDispatcher* dispatcher = fz::Director::getInstance()->getEventDispatcher();
  if (mKeyListener) dispatcher->removeEventListener(mKeyListener);
  if (mTouchListener) dispatcher->removeEventListener(mTouchListener);
  mKeyListener = nullptr;
  mTouchListener = nullptr;
  if (sLive == this) sLive = nullptr;
  fz::Node::onExit();
}

std::optional<Coord> BoardInput::cursor() const {
  if (!mShown) return std::nullopt;
  return Coord(mRow, mCol);
}

bool BoardInput::boardTakesKeys() {
  GameScene* scene = GameScene::getGameScene();
  if (!scene || !boardstage::hasCells(GameScene::getGameMap())) return false;
  return !hasDialogChild(scene) && !hasDialogChild(GameInfo::getGameInfo()) && !hasDialogChild(scene->getParent());
}

bool BoardInput::ownsLink(GameMap* board) {
  if (mOwnsLink && boardstage::linkCells(board).empty()) mOwnsLink = false;
  return mOwnsLink;
}

bool BoardInput::onKey(fz::KeyCode code, bool pressed) {
  using K = fz::KeyCode;
  int dRow = 0, dCol = 0, arrow = -1;
  const bool direction = directionOf(code, dRow, dCol, arrow);
  GameMap* board = GameScene::getGameMap();
  const bool takes = boardTakesKeys();
  if (!pressed) {
    if (arrow >= 0) mHeld[arrow] = false;
    if (code == K::Back && mBackPressedForLink) {
      mBackPressedForLink = false;
      return true;
    }
    if ((code == K::PadB || code == K::PadStart) && mPadBackDown) {
      mPadBackDown = false;
      fz::Director::getInstance()->getEventDispatcher()->dispatchKey(K::Back, false);
      return true;
    }
    return takes && (direction || isActKey(code) || code == K::Delete);
  }
  if (code == K::Back) {
    // The back key drops a link the keys are drawing; without one it is the level's back key.
    if (!takes || !ownsLink(board)) return false;
    boardstage::cancelLink(board);
    mOwnsLink = false;
    mBackPressedForLink = true;
    return true;
  }
  if (code == K::PadB || code == K::PadStart) {
    // B takes back the link's last cell; without a link B, and Start always, are the back key
    // (which pauses the level).
    if (code == K::PadB && takes && ownsLink(board)) {
      takeBack(board);
      return true;
    }
    mPadBackDown = true;
    fz::Director::getInstance()->getEventDispatcher()->dispatchKey(K::Back, true);
    return true;
  }
  if (!direction && !isActKey(code) && code != K::Delete) return false;
  if (arrow >= 0) mHeld[arrow] = true;
  if (!takes) return false;
  if (BoardHint* hint = BoardHint::getLive()) hint->clear();
  if (!mShown) {
    showCursor(board);  // the first key only shows where the cursor stands
    return true;
  }
  placeCursor(board);
  if (direction) {
    // A second arrow pressed while the one that moved the cursor last is still held makes that
    // step a diagonal (arrows of the same axis do not combine).
    const int last = mLastArrow;
    if (arrow >= 0 && last >= 0 && mHeld[last] && last != arrow && (last < 2) != (arrow < 2)) {
      mRow = mBeforeLast.row;
      mCol = mBeforeLast.col;
      mLastArrow = -1;
      moveCursor(board, kArrowStep[last][0] + dRow, kArrowStep[last][1] + dCol);
      return true;
    }
    mBeforeLast = Coord(mRow, mCol);
    mLastArrow = arrow;
    moveCursor(board, dRow, dCol);
    return true;
  }
  mLastArrow = -1;
  mScanTime = 0;  // the scan waits its whole step after the switch
  if (code == K::Delete) {
    if (ownsLink(board)) takeBack(board);
    return true;
  }
  act(board);
  return true;
}

std::vector<Coord> BoardInput::scanStops(GameMap* board) {
  std::vector<Coord> stops;
  model::BoardState s;
  if (!boardstage::readState(board, s)) return stops;
  const std::vector<Coord> cells = boardstage::linkCells(board);
  model::Link link;
  for (const Coord& c : cells) link.push_back({int8_t(c.row), int8_t(c.col)});
  for (int r = board->getMapRow() - 1; r >= 0; --r) {
    for (int c = 0; c < board->getMapCol(); ++c) {
      const Coord here(r, c);
      bool stop = false;
      if (cells.empty()) {
        stop = model::isLinkStart(s, r, c);
      } else {
        stop = here == cells.back() || (cells.size() >= 2 && here == cells[cells.size() - 2]) ||
               model::canGrowLink(s, link, {int8_t(r), int8_t(c)});
      }
      if (stop) stops.push_back(here);
    }
  }
  return stops;
}

void BoardInput::update(float dt) {
  PlayerInfo* player = PlayerInfo::getInstance();
  GameMap* board = GameScene::getGameMap();
  // The scan waits while the board is at work or covered, and starts again from its full wait.
  const bool idle = ownsLink(board) || KernelGame::getInstance()->getIsCanTouch();
  if (player->getOneSwitch() == 0 || !boardTakesKeys() || !idle) {
    mScanTime = 0;
    return;
  }
  mScanTime += dt;
  const float step = float(player->getSwitchTenths()) / 10.0f;
  if (mScanTime + kScanSlack < step) return;  // frames of 1/60 s add up to a hair under a step
  mScanTime -= step;
  const std::vector<Coord> stops = scanStops(board);
  if (stops.empty()) return;
  // The next stop after the cursor in reading order, round to the first (where a scan that
  // brings the cursor up starts).
  Coord next = stops.front();
  for (const Coord& c : stops) {
    if (!mShown) break;
    if (c.row < mRow || (c.row == mRow && c.col > mCol)) {
      next = c;
      break;
    }
  }
  if (!mShown) showCursor(board);
  mRow = next.row;
  mCol = next.col;
  placeCursor(board);
}

std::optional<Coord> BoardInput::cellAt(GameMap* board, const fz::Vec2& point) {
  // The pieces' touch areas: 70 points square round each piece's middle.
  constexpr float kHalf = 35;
  for (int r = 0; r < board->getMapRow(); ++r) {
    for (int c = 0; c < board->getMapCol(); ++c) {
      const fz::Vec2 middle = boardstage::cellTouchPoint(board, r, c);
      if (std::fabs(point.x - middle.x) <= kHalf && std::fabs(point.y - middle.y) <= kHalf) return Coord(r, c);
    }
  }
  return std::nullopt;
}

bool BoardInput::onTapBegan(const fz::Vec2& point) {
  if (PlayerInfo::getInstance()->getTapToLink() == 0 || !boardTakesKeys()) return false;
  GameMap* board = GameScene::getGameMap();
  // A link the finger drags is the finger's (a tap's link is drawn between touches).
  if (!ownsLink(board) && !boardstage::linkCells(board).empty()) return false;
  // A board at work, or a tutorial (whose steps wait for a drag or a tap of their own), hears
  // the finger as it is.
  if (!mOwnsLink && (!KernelGame::getInstance()->getIsCanTouch() || GameScene::getNewGuide())) return false;
  if (!cellAt(board, point)) {
    // Off the pieces: a tap link is dropped, and the touch goes on (to a button, a booster...).
    if (ownsLink(board)) {
      boardstage::cancelLink(board);
      mOwnsLink = false;
    }
    return false;
  }
  if (BoardHint* hint = BoardHint::getLive()) hint->clear();
  return true;
}

void BoardInput::onTapEnded(const fz::Vec2& point) {
  GameMap* board = GameScene::getGameMap();
  if (!boardTakesKeys()) return;
  const std::optional<Coord> cell = cellAt(board, point);
  if (!cell) return;  // lifted off the pieces: no tap
  mRow = cell->row;
  mCol = cell->col;
  if (!ownsLink(board)) {
    act(board);
    return;
  }
  const std::vector<Coord> cells = boardstage::linkCells(board);
  if (cells.back() == *cell) {
    boardstage::releaseLink(board);
    mOwnsLink = false;
    return;
  }
  // A neighbour the link may take grows it, its last-but-one cell steps it back; any other
  // piece drops it.
  if (!boardstage::growLinkTo(board, cell->row, cell->col)) {
    boardstage::cancelLink(board);
    mOwnsLink = false;
  }
  ownsLink(board);
}

void BoardInput::act(GameMap* board) {
  GameProp* bar = GameScene::getGameProp();
  if (!ownsLink(board) && boardstage::linkCells(board).empty() && bar && bar->getSelectPropId() >= 0) {
    // A picked booster is aimed by a tap on the cell, which the booster bar and the board hear
    // as a finger's.
    const fz::Vec2 at = boardstage::cellTouchPoint(board, mRow, mCol);
    fz::EventDispatcher* d = fz::Director::getInstance()->getEventDispatcher();
    mTapping = true;
    d->dispatchTouch(fz::EventTouch::Phase::Began, at);
    d->dispatchTouch(fz::EventTouch::Phase::Ended, at);
    mTapping = false;
    return;
  }
  if (!ownsLink(board)) {
    // A finger's link is the finger's; otherwise a link starts here (or a picked booster fires).
    if (boardstage::linkCells(board).empty()) mOwnsLink = boardstage::startLinkAt(board, mRow, mCol);
    return;
  }
  const std::vector<Coord> cells = boardstage::linkCells(board);
  const Coord here(mRow, mCol);
  if (cells.back() == here) {
    boardstage::releaseLink(board);
    mOwnsLink = false;
    return;
  }
  if (cells.size() >= 2 && cells[cells.size() - 2] == here) {
    takeBack(board);
    return;
  }
  boardstage::growLinkTo(board, mRow, mCol);
}

void BoardInput::takeBack(GameMap* board) {
  boardstage::takeBackLink(board);
  ownsLink(board);
}

void BoardInput::showCursor(GameMap* board) {
  if (!mShown) {
    mRow = board->getMapRow() / 2;
    mCol = board->getMapCol() / 2;
  }
  mShown = true;
  if (!mCursor) {
    fz::Texture* texture = cursorTexture();
    mCursor = texture ? fz::Sprite::createWithTexture(texture) : nullptr;
    if (!mCursor) return;
    mCursor->setGlobalZOrder(kCursorZ);
    addChild(mCursor);
  }
  mCursor->setVisible(true);
  placeCursor(board);
}

void BoardInput::hideCursor() {
  mShown = false;
  mLastArrow = -1;
  if (!mCursor) return;
  mCursor->stopActionByTag(kPulseTag);
  mCursor->setVisible(false);
}

void BoardInput::placeCursor(GameMap* board) {
  // A board of another size (the event's next board) keeps the cursor on its cells.
  mRow = std::clamp(mRow, 0, std::max(0, board->getMapRow() - 1));
  mCol = std::clamp(mCol, 0, std::max(0, board->getMapCol() - 1));
  if (!mCursor) return;
  mCursor->setPosition(convertToNodeSpace(boardstage::cellTouchPoint(board, mRow, mCol)));
  // A gentle breath shows where the cursor is; with reduced motion it stands still.
  if (reducedMotion()) {
    mCursor->stopActionByTag(kPulseTag);
    mCursor->setScale(1.0f);
  } else if (!mCursor->getActionByTag(kPulseTag)) {
    fz::Action* pulse = fz::RepeatForever::create(
        fz::Sequence::create(fz::ScaleTo::create(0.6f, 1.06f), fz::ScaleTo::create(0.6f, 1.0f)));
    pulse->setTag(kPulseTag);
    mCursor->runAction(pulse);
  }
}

void BoardInput::moveCursor(GameMap* board, int dRow, int dCol) {
  mRow += dRow;
  mCol += dCol;
  placeCursor(board);
}
