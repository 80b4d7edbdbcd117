/*
 * Gives each board test its own scratch folder of generated pictures, sprite sheet and font, and
 * points the engine's singletons at it. SetUp resets the director, builds the resources, then
 * installs a default record and seed. A test may then replace the record, and it writes a map,
 * opens it and runs frames. The set of missing names is read only while the resources are built,
 * so it must be filled before SetUp is called again. TearDown takes the board down and unhooks the
 * record and caches, since those singletons outlive the fixture.
 */
#include "BoardTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "level/BoardHost.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/Plist.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "player/PlayerInfo.h"

namespace boardtest {

namespace {

// The pattern is used as a printf format, so it must hold exactly one %d. Numbering starts at 1
// and includes count: "red_%d.png" with 6 gives red_1.png to red_6.png. A name longer than 95
// characters would be cut.
void addNumbered(std::vector<std::string>& out, const std::string& pattern, int count) {
  for (int i = 1; i <= count; ++i) {
    char name[96];
    std::snprintf(name, sizeof name, pattern.c_str(), i);
    out.push_back(name);
  }
}

}  // namespace

// Gives 201 names: 25 for each of the five colours, 14 single pictures and 62 numbered ones. These
// become frames of the sheet, not files on disk.
std::vector<std::string> sheetFrameNames() {
  std::vector<std::string> names;
  const char* colours[5] = {"red", "yellow", "blue", "green", "purple"};
  for (const char* c : colours) {
    std::string s(c);
    for (const std::string& n : {s + ".png", s + "2.png", s + "_bear.png", s + "_bear2.png",
                                 s + "_soda.png", s + "_soda2.png"})
      names.push_back(n);
    addNumbered(names, s + "_%d.png", 6);
    addNumbered(names, s + "_bear_%d.png", 6);
    // The soda run has seven pictures, one more than the other two runs of a colour.
    addNumbered(names, s + "_soda_%d.png", 7);
  }
  for (const char* n : {"qh_huasheng.png", "qh_huasheng2.png", "syrup1.png", "syrup2.png", "package.png",
                        "sugar1.png", "sugar2.png", "sugar3.png", "sugar4.png", "cowhide.png",
                        "single_line.png", "double_line.png", "ice.png", "guoJiangPZ.png"})
    names.push_back(n);
  addNumbered(names, "monster_blink_%d.png", 5);
  addNumbered(names, "monster_eat_%d.png", 7);
  addNumbered(names, "syrup1-%d.png", 6);
  addNumbered(names, "syrup2-%d.png", 6);
  addNumbered(names, "cowhide_%d.png", 6);
  addNumbered(names, "line1-%d.png", 4);
  addNumbered(names, "line2-%d.png", 4);
  // The layer number is put into the pattern first, so %d counts only the pictures: sugar1-1.png
  // to sugar4-6.png.
  for (int s = 1; s <= 4; ++s) addNumbered(names, "sugar" + std::to_string(s) + "-%d.png", 6);
  return names;
}

// Gives 30 names, each written as a separate PNG beside the sheet.
std::vector<std::string> imageFileNames() {
  std::vector<std::string> names = {"guojiangWK.png", "wai.png", "shu.png", "qh_qiaokeli.png",
                                    "box_shadow.png"};
  addNumbered(names, "ice_thaw_%d.png", 6);
  addNumbered(names, "qh_%d.png", 7);
  addNumbered(names, "bomb_%d.png", 6);
  addNumbered(names, "package_%d.png", 6);
  return names;
}

void BoardTest::SetUp() {
  fz::Director* director = fz::Director::getInstance();
  director->reset();
  director->setFrameSize(532, 852);
  director->setDesignResolutionSize(720, 1280);
  mDir = boardkit::makeScratchDir("board");
  makeResources();
  setRecord({{18, 1}});
  // A fixed seed makes the random draws repeat from run to run.
  KernelGame::setSrand(1234);
}

// A failed ASSERT in here leaves only this function. SetUp still runs to its end, and gtest then
// skips the test body.
void BoardTest::makeResources() {
  fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
  fz::TextureCache::getInstance()->removeAllTextures();
  // One 78 x 78 picture, opaque, serves every frame of the sheet and every image file.
  fz::Image image;
  image.width = 78;
  image.height = 78;
  // 78 * 78 * 4 = 24336 bytes, four to a pixel, each set to 200, the alpha byte included.
  image.rgba.assign(size_t(78 * 78 * 4), 200);
  std::filesystem::path res = mDir / "res";
  // Start from an empty folder, so that no file of an earlier set-up can supply a name that is now
  // meant to be missing.
  std::filesystem::remove_all(res);
  std::filesystem::create_directories(res);
  ASSERT_TRUE(fz::writePngFile((res / "testsheet.png").string(), image));
  fz::PlistValue::Dict frames;
  for (const std::string& name : sheetFrameNames()) {
    // A missing name is left out of the plist, while the sheet picture itself is written in any
    // case.
    if (mMissingArr.count(name)) continue;
    fz::PlistValue::Dict f;
    // The frames all cover the same whole picture, so they differ in name only. Source size equals
    // frame size, hence the zero offset.
    f["frame"] = fz::PlistValue::makeString("{{0,0},{78,78}}");
    f["offset"] = fz::PlistValue::makeString("{0,0}");
    f["rotated"] = fz::PlistValue::makeBool(false);
    f["sourceColorRect"] = fz::PlistValue::makeString("{{0,0},{78,78}}");
    f["sourceSize"] = fz::PlistValue::makeString("{78,78}");
    frames[name] = fz::PlistValue::makeDict(f);
  }
  fz::PlistValue::Dict meta;
  meta["format"] = fz::PlistValue::makeInt(2);
  meta["textureFileName"] = fz::PlistValue::makeString("testsheet.png");
  meta["size"] = fz::PlistValue::makeString("{78,78}");
  fz::PlistValue::Dict root;
  root["frames"] = fz::PlistValue::makeDict(frames);
  root["metadata"] = fz::PlistValue::makeDict(meta);
  ASSERT_TRUE(fz::FileUtils::writeFileAtomic((res / "testsheet.plist").string(),
                                             fz::writePlist(fz::PlistValue::makeDict(root))));
  for (const std::string& name : imageFileNames()) {
    if (mMissingArr.count(name)) continue;
    ASSERT_TRUE(fz::writePngFile((res / name).string(), image));
  }
  if (!mMissingArr.count("bear_num.fnt")) {
    // Digits of the bears' numbers, all cut from the same picture.
    std::ostringstream fnt;
    fnt << "info face=\"bear\" size=16\ncommon lineHeight=16 base=12 scaleW=78 scaleH=78 pages=1\n"
        << "page id=0 file=\"testsheet.png\"\nchars count=10\n";
    // Character ids 48 to 57 are the ASCII digits. Each is 7 wide and starts at d * 7, so digit 9
    // spans x 63 to 70 and stays inside the 78 wide picture.
    for (int d = 0; d < 10; ++d)
      fnt << "char id=" << 48 + d << " x=" << d * 7 << " y=0 width=7 height=12 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=0\n";
    std::ofstream(res / "bear_num.fnt") << fnt.str();
  }
  // The root has to be set before the sheet is loaded, because the plist is asked for by its bare
  // name.
  fz::FileUtils::getInstance()->setResourceRoot(res.string());
  fz::FileUtils::getInstance()->setSearchPaths({});
  ASSERT_TRUE(fz::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testsheet.plist"));
}

// The director is reset first, while the record and the pictures still exist. The record pointer
// is then cleared because mRecord dies with the fixture.
void BoardTest::TearDown() {
  fz::Director::getInstance()->reset();
  PlayerInfo::getInstance()->setCurLevelData(nullptr);
  fz::SpriteFrameCache::getInstance()->removeSpriteFrames();
  fz::TextureCache::getInstance()->removeAllTextures();
  std::error_code ec;
  // The error_code form does not throw, so a folder that can't be deleted does not fail the test.
  std::filesystem::remove_all(mDir, ec);
}

std::string BoardTest::writeMap(const std::string& name, int cols, int rows,
                                const std::vector<MapObject>& objects, bool withObjectGroup) {
  std::filesystem::path path = mDir / name;
  // The stream is a temporary, closed at the end of this statement, so the map is complete on disk
  // before its path is returned. A map of the same name is overwritten.
  std::ofstream(path) << boardkit::tmxText(cols, rows, objects, withObjectGroup);
  return path.string();
}

// PlayerInfo receives the address of mRecord, so a later call refills the same object. Call it
// before openBoard, which opens the map with whatever record is current.
void BoardTest::setRecord(const std::vector<ShowElem>& show, const std::vector<Target>& targets, int moves) {
  mRecord.setShowElements(show);
  mRecord.setTargets(targets);
  mRecord.setMoveNum(moves);
  PlayerInfo::getInstance()->setCurLevelData(&mRecord);
}

void BoardTest::openBoard(const std::string& mapPath) {
  std::string error;
  BoardHost::Overrides none;
  // Opening a map copies the current record; keep ours the one the board reads.
  ASSERT_TRUE(BoardHost::openMap(mapPath, none, &error)) << error;
  ASSERT_NE(GameMap::getGameMap(), nullptr);
}

// Looks only at direct children of the map node and needs the exact resource name. Children that
// are not sprites are passed over, and with no board open the count is 0.
int BoardTest::countBoardSprites(const std::string& name) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return 0;
  int n = 0;
  for (fz::Node* child : map->getMapNode()->getChildren()) {
    auto* sprite = dynamic_cast<fz::Sprite*>(child);
    if (sprite && sprite->getResourceName() == name) ++n;
  }
  return n;
}

void BoardTest::tick(float seconds) {
  fz::Director* director = fz::Director::getInstance();
  // Runs a frame as long as the time already run is below seconds: 0.02 gives two frames, 0 gives
  // none.
  for (float t = 0; t < seconds; t += 1.0f / 60) director->tick(1.0f / 60);
}

}  // namespace boardtest
