#include "board/BoardEffects.h"

#include <cstdio>

#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

void playBoardEffect(const std::string& name) {
  if (boardListener().soundEffectsOn()) fz::Audio::getInstance()->playEffect(name);
}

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
