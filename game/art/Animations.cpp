/*
 * Turns a catalogue number into a playable frame animation. The number gives a printf pattern, the
 * pattern gives an ordered list of picture names, and each name is looked up in the sheets and the
 * image files before the frames found are joined into one Animate. The name list is built apart
 * from the lookup, so preloading goes through the same names as playing. The sprite frame and
 * texture caches are the state shared by both.
 */
#include "art/Animations.h"

#include <cstdio>

#include "art/Pictures.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace {

// printf pattern of animation `type`'s frames ("" for numbers the catalogue leaves free).
std::string framePattern(int type) {
  // The order follows the numbering of the three coloured ranges below, so reordering it would
  // give elements the wrong pictures.
  static const char* const kColours[5] = {"red", "yellow", "blue", "green", "purple"};
  char buffer[64];
  switch (type) {
    case 0: return "syrup1-%d.png";
    case 1: return "syrup2-%d.png";
    case 3: return "monster_blink_%d.png";
    case 4: return "monster_eat_%d.png";
    case 16: return "bomb_%d.png";
    case 22: return "package_%d.png";
    case 27: return "cowhide_%d.png";
    case 28: case 30: return "line1-%d.png";
    case 29: case 31: return "line2-%d.png";
    case 32: return "effect_halo_%d.png";
    case 33: case 34: return "ice_thaw_%d.png";
    case 35: return "bottle_%d.png";
    case 36: return "donut_big_%d.png";
    case 37: return "donut_small_%d.png";
    case 38: return "level_tip_%d.png";
    case 39: return "game_star_%d.png";
    case 40: return "win_star_%d.png";
    case 41: return "win_halo_%d.png";
    case 42: return "qh_%d.png";
    default: break;
  }
  if (type >= 6 && type <= 10) {
    // The doubled percent sign leaves a %d in the result for frameName to fill: type 8 picks
    // kColours[2] and gives "blue_bear_%d.png".
    std::snprintf(buffer, sizeof buffer, "%s_bear_%%d.png", kColours[type - 6]);
    return buffer;
  }
  if (type >= 11 && type <= 15) {
    std::snprintf(buffer, sizeof buffer, "%s_soda_%%d.png", kColours[type - 11]);
    return buffer;
  }
  if (type >= 17 && type <= 21) {
    std::snprintf(buffer, sizeof buffer, "%s_%%d.png", kColours[type - 17]);
    return buffer;
  }
  if (type >= 23 && type <= 26) {
    std::snprintf(buffer, sizeof buffer, "sugar%d-%%d.png", type - 22);
    return buffer;
  }
  return "";
}

// The pattern is used as the format itself, so it must hold exactly one int conversion:
// "bomb_%d.png" with 3 gives "bomb_3.png".
std::string frameName(const std::string& pattern, int i) {
  char name[96];
  std::snprintf(name, sizeof name, pattern.c_str(), i);
  return name;
}

// A frame from where the catalogue says it lives, else from the other place, so a picture the
// build ships the other way is still found. nullptr (logged) when it is in neither.
fz::SpriteFrame* findFrame(const std::string& name, bool fromFile) {
  fz::SpriteFrameCache* cache = fz::SpriteFrameCache::getInstance();
  fz::FileUtils* files = fz::FileUtils::getInstance();
  // For file animations the sheet lookup is put off until the image file has been tried.
  fz::SpriteFrame* frame = fromFile ? nullptr : cache->getSpriteFrameByName(name);
  if (!frame && files->isFileExist(name)) {
    if (fz::Texture* texture = fz::TextureCache::getInstance()->addImage(name)) {
      frame = fz::SpriteFrame::create(
          texture, fz::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    }
  }
  // Reached without a frame when the file is absent or did not load; for file animations this is
  // the first look in the sheets.
  if (!frame) frame = cache->getSpriteFrameByName(name);
  if (!frame) fz::logMissingResource(name);
  return frame;
}

}  // namespace

// Sets only which place findFrame tries first. A number added to framePattern but not here is
// looked for in the sheets before the files.
bool isBoardAnimateFromFile(int type) {
  switch (type) {
    case 16: case 22: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39:
    case 40: case 41: case 42:
      return true;
    default:
      return false;
  }
}

std::vector<std::string> boardAnimateFrameNames(int type, int count) {
  std::vector<std::string> names;
  const std::string pattern = framePattern(type);
  if (pattern.empty()) return names;
  // Set ahead of the count check, so type 42 yields its names even for a count of 0.
  if (type == 42) count = 7;  // the peanut's exit always plays its seven frames
  if (count <= 0) return names;
  // Type 33 shares its pictures with type 34 but runs them backwards: a count of 6 gives
  // ice_thaw_6 down to ice_thaw_1.
  if (type == 33) {
    for (int i = count; i >= 1; --i) names.push_back(frameName(pattern, i));
    return names;
  }
  for (int i = 1; i <= count; ++i) names.push_back(frameName(pattern, i));
  // With a count of 5 the order is 1, 2, 3, 4, 5, 4, 5. The check for at least two frames keeps a
  // count of 1 from asking for frame 0.
  if (type == 4 && count >= 2) {
    // The monster's last gulp is played twice.
    names.push_back(frameName(pattern, count - 1));
    names.push_back(frameName(pattern, count));
  }
  return names;
}

std::vector<std::string> boardMovePictureNames() {
  std::vector<std::string> names = {"arrows.png", "bomb_icon.png", "row_line.png"};
  for (int i = 1; i <= 4; ++i) names.push_back(frameName("link_line_%d.png", i));
  for (int i = 1; i <= 5; ++i) names.push_back(frameName("row_col_%d.png", i));
  for (int type : {16, 34}) {  // the bomb's blast, thawing ice: six frames each
    for (const std::string& name : boardAnimateFrameNames(type, 6)) names.push_back(name);
  }
  return names;
}

void preloadBoardMovePictures() {
  fz::SpriteFrameCache* frames = fz::SpriteFrameCache::getInstance();
  fz::FileUtils* files = fz::FileUtils::getInstance();
  fz::TextureCache* textures = fz::TextureCache::getInstance();
  for (const std::string& name : boardMovePictureNames()) {
    // A name already in a sheet or in the texture cache needs no decoding, so calling this again
    // skips what is still held.
    if (frames->getSpriteFrameByName(name) || textures->getTextureForKey(name)) continue;
    if (files->isFileExist(name)) textures->addImage(name);
  }
}

fz::Animate* createBoardAnimate(int type, int count, float delay) {
  std::vector<std::string> names = boardAnimateFrameNames(type, count);
  if (names.empty()) {
    fz::logDebug("createBoardAnimate: animation %d with %d frames does not exist", type, count);
    return nullptr;
  }
  fz::Animation* animation = fz::Animation::create();
  const bool fromFile = isBoardAnimateFromFile(type);
  for (const std::string& name : names) {
    // A missing frame shortens the animation instead of cancelling it; only a list with no frame
    // at all gives nullptr below.
    if (fz::SpriteFrame* frame = findFrame(name, fromFile)) animation->addSpriteFrame(frame);
  }
  if (animation->getFrames().empty()) return nullptr;
  animation->setDelayPerUnit(delay);
  animation->setRestoreOriginalFrame(true);
  return fz::Animate::create(animation);
}

// The wait covers both an unknown type and one whose pictures are all missing: type 34 with 6
// frames at 0.1 seconds becomes a wait of 0.6 seconds. The caller gets an action either way and
// can put it in a sequence unchecked.
fz::FiniteTimeAction* animateOrWait(int type, int count, float delay) {
  if (fz::Animate* animate = createBoardAnimate(type, count, delay)) return animate;
  return fz::DelayTime::create(float(count) * delay);
}

// Uses getBoardFrame, so sheets are tried before files whatever the picture. Unlike
// createBoardAnimate it does not ask for the sprite's original frame to be restored. A count of 0
// or less finds no frames and returns nullptr.
fz::Animate* createFrameAnimate(const std::string& pattern, int count, float delay) {
  std::vector<fz::SpriteFrame*> frames;
  for (int i = 1; i <= count; ++i) {
    char name[128];
    std::snprintf(name, sizeof name, pattern.c_str(), i);
    if (fz::SpriteFrame* frame = getBoardFrame(name)) frames.push_back(frame);
  }
  if (frames.empty()) {
    fz::logDebug("animation %s has no frames", pattern.c_str());
    return nullptr;
  }
  return fz::Animate::create(fz::Animation::createWithSpriteFrames(frames, delay));
}
