/*
 * Builds and tears down the headless board that each move test runs on, and turns test steps into
 * touches and frames. SetUp fills a scratch folder and the sprite cache with placeholder
 * resources, and openMap then writes a map there and makes it the live board. The static helpers
 * look that board up through the GameMap singleton on each call, so they need an openMap first.
 * Touches are only queued; nothing reacts until tick runs a frame.
 */
#include "LogicTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "../support/BoardTestKit.h"
#include "level/BoardHost.h"
#include "board/EliminateLogic.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "board/SpecialLogic.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "player/PlayerInfo.h"
#include "player/UIManager.h"

namespace logictest {

namespace {

// Numbers run from 1 to count inclusive, so a count of 4 gives link_line_1.png to link_line_4.png.
void addNumbered(std::vector<std::string>& out, const char* pattern, int count) {
  for (int i = 1; i <= count; ++i) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, i);
    out.push_back(name);
  }
}

std::vector<std::string> pictureNames() {
  std::vector<std::string> names;
  for (int type = 0; type <= 34; ++type) {
    names.push_back(KernelGame::getImageNameByType(type));
    names.push_back(KernelGame::getImageOfBoxSelect(type));
  }
  for (int animation = 0; animation <= 42; ++animation)
    for (const std::string& n : UIManager::getAnimateFrameNames(animation, 9)) names.push_back(n);
  for (const char* n : {"guojiangWK.png", "box_shadow.png", "qh_qiaokeli.png", "wai.png", "shu.png", "arrows.png",
                        "bomb_icon.png", "row_line.png", "light_spot.png"})
    names.push_back(n);
  addNumbered(names, "link_line_%d.png", 4);
  addNumbered(names, "row_col_%d.png", 5);
  addNumbered(names, "guojiangWKd%d.png", 5);
  return names;
}

std::vector<std::string> soundNames() {
  std::vector<std::string> names = {"eliminate.mp3", "compound.mp3", "row_col.mp3", "bomb.mp3",
                                    "package.mp3", "monster_die.mp3", "button.mp3"};
  // Fifteen is the highest tone; longer links step down again, so a link of 20 plays
  // connect_10.mp3.
  addNumbered(names, "connect_%d.mp3", 15);
  return names;
}

}  // namespace

void LogicTest::SetUp() {
  boardkit::startBoard();
  fz::setLogEnabled(false);  // missing sheets and the like; the tests check behaviour
  mDir = boardkit::makeScratchDir("logic");
  std::filesystem::path res = mDir / "res";
  std::filesystem::create_directories(res);

  fz::SpriteFrameCache* frames = fz::SpriteFrameCache::getInstance();
  frames->removeSpriteFrames();
  // One 78 x 78 picture under every name; the rules only need the names to exist.
  fz::Texture* texture = fz::Texture::createWithRgba(78, 78, std::vector<uint8_t>(78 * 78 * 4, 200), "logic-test");
  for (const std::string& name : pictureNames()) {
    // A type without a picture can yield an empty name, which must not become a cache key.
    if (!name.empty()) frames->addSpriteFrame(fz::SpriteFrame::create(texture, fz::Rect(0, 0, 78, 78)), name);
  }
  fz::Image image;
  image.width = 78;
  image.height = 78;
  image.rgba.assign(size_t(78 * 78 * 4), 200);
  // A failure here ends SetUp at once and gtest skips the test body, but TearDown still runs.
  ASSERT_TRUE(fz::writePngFile((res / "digits.png").string(), image));
  std::ostringstream fnt;
  fnt << "info face=\"bear\" size=16\ncommon lineHeight=16 base=12 scaleW=78 scaleH=78 pages=1\n"
      << "page id=0 file=\"digits.png\"\nchars count=10\n";
  // Codes 48 to 57 are the ASCII digits. Each glyph is 7 wide, so digit 9 covers x 63 to 70 and
  // stays inside the 78-wide page.
  for (int d = 0; d < 10; ++d)
    fnt << "char id=" << 48 + d << " x=" << d * 7
        << " y=0 width=7 height=12 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=0\n";
  std::ofstream(res / "bear_num.fnt") << fnt.str();
  for (const std::string& name : soundNames()) std::ofstream(res / name) << "";
  fz::FileUtils::getInstance()->setResourceRoot(res.string());
  fz::FileUtils::getInstance()->setSearchPaths({});
  BoardHost::setPlainListener(&mListener);
  fz::Audio::getInstance()->takePlayedEffects();

  mRecord.setShowElements({{18, 1}});
  // Tests count from this value: one accepted link leaves 19.
  mRecord.setMoveNum(20);
  PlayerInfo::getInstance()->setCurLevelData(&mRecord);
  KernelGame::setSrand(1234);
}

void LogicTest::TearDown() {
  boardkit::endBoard();
  // The record is a member of the fixture, so the pointer must be dropped before the fixture is
  // destroyed.
  PlayerInfo::getInstance()->setCurLevelData(nullptr);
  fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
  fz::TextureCache::getInstance()->removeAllTextures();
  // The logic is reached through a singleton that outlives the test, so a cycle left half way
  // would carry over into the next one.
  KernelGame::getInstance()->getEliminateLogic()->resetCycle();
  // With an error code, a folder that cannot be removed does not throw out of TearDown.
  std::error_code ec;
  std::filesystem::remove_all(mDir, ec);
}

// The assertions leave only this function, so a test carries on after a failed open. The counter
// gives each map its own file name, which lets one test open several boards.
void LogicTest::openMap(int cols, int rows, const std::vector<MapObject>& objects) {
  static int sMapCount = 0;
  const std::filesystem::path path = mDir / ("map" + std::to_string(++sMapCount) + ".tmx");
  std::ofstream(path) << boardkit::tmxText(cols, rows, objects);
  PlayerInfo::getInstance()->setCurLevelData(&mRecord);
  std::string error;
  ASSERT_TRUE(BoardHost::openMap(path.string(), BoardHost::Overrides(), &error)) << error;
  ASSERT_NE(GameMap::getGameMap(), nullptr);
  tick(1.0f / 60);  // the new scene becomes the running one
  ASSERT_TRUE(GameMap::getGameMap()->isRunning());
  // Drops what played while opening, so the first sounds() call reports only the test's own
  // actions.
  fz::Audio::getInstance()->takePlayedEffects();
}

Box* LogicTest::placeSpecial(int row, int col, int effect) {
  GameMap* m = map();
  Box* old = m->getBox(row, col);
  // Maps the old type into 18 to 22 by its place in a cycle of five: 10 gives 20, and 18 stays 18,
  // so replacing a special keeps its type. An empty cell gets 18.
  const int type = old ? 18 + (old->getBoxType() - 8) % 5 : 18;
  if (old) old->removeFromParent();
  Box* special = SpecialLogic::createSpecialBox(row, col, type, effect);
  special->setPosition(GameMap::getBoxPoint(row, col));
  // The node tree and the grid hold the element separately, so both must be updated.
  m->getMapNode()->addChild(special, 34);
  m->setBox(row, col, special);
  return special;
}

void LogicTest::removeBox(int row, int col) {
  if (Box* b = map()->getBox(row, col)) b->removeFromParent();
  map()->setBox(row, col, nullptr);
}

fz::Vec2 LogicTest::cellPoint(int row, int col) {
  GameMap* m = map();
  fz::Vec2 point = GameMap::getGridPoint(row, col);
  // The element's position lies half a 78-high picture below its centre, hence the 39.
  if (Box* b = m->getBox(row, col)) point = b->getPosition() + fz::Vec2(0, 39);
  return m->getMapNode()->convertToWorldSpace(point);
}

// Each touch gets its own frame, and the next point is computed after it, from where the element
// stands by then. The parameter is not called lift because that would hide the function called at
// the end.
void LogicTest::drag(const std::vector<Cell>& cells, bool doLift) {
  fz::Director* director = fz::Director::getInstance();
  for (size_t i = 0; i < cells.size(); ++i) {
    const fz::Vec2 p = cellPoint(cells[i].first, cells[i].second);
    if (i == 0) director->queueTouchBegan(p);
    else director->queueTouchMoved(p);
    tick(1.0f / 60);
  }
  if (doLift && !cells.empty()) lift(cells.back());
}

void LogicTest::lift(const Cell& at) {
  fz::Director::getInstance()->queueTouchEnded(cellPoint(at.first, at.second));
  tick(1.0f / 60);
}

bool LogicTest::settle(float limit) { return boardkit::settle(limit); }

void LogicTest::tick(float seconds) {
  // Rounds to the nearest frame, so 1.0f / 60 gives one frame despite float error, and less than
  // half a frame gives none.
  const int frames = int(seconds * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) fz::Director::getInstance()->tick(1.0f / 60);
}

GameMap* LogicTest::map() { return GameMap::getGameMap(); }

Box* LogicTest::box(int row, int col) { return map()->getBox(row, col); }

// Taking the list also empties it, so tests call this once beforehand to discard earlier sounds.
std::vector<std::string> LogicTest::sounds() { return fz::Audio::getInstance()->takePlayedEffects(); }

}  // namespace logictest
