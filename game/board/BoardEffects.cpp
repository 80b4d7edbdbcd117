/*
 * Plays a board sound, asking the listener's switch afresh on each call.
 */
#include "board/BoardEffects.h"

#include "board/BoardListener.h"
#include "engine/audio/Audio.h"

void playBoardEffect(const std::string& name) {
  if (boardListener().soundEffectsOn()) fz::Audio::getInstance()->playEffect(name);
}
