/*
 * Keeps the event's progress in EventKeys flags and counters and holds no variables of its own. An
 * event level passes through it in order: startEventLevel turns event mode on and prepares the
 * profile before the scene is made, and bankJam later pays out only if that mode is still set.
 */
#include "events/SpringEvent.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Transition.h"
#include "events/EventKeys.h"
#include "level/GameData.h"
#include "player/PlayerInfo.h"
#include "screens/FrontLinks.h"

namespace {
const int kChainArr[SpringEvent::kChainLength] = {101, 102, 103, 104, 108};
}  // namespace

bool SpringEvent::isEventMode() { return EventKeys::getBool("isNewYearLayer", false); }
void SpringEvent::setEventMode(bool on) { EventKeys::setBool("isNewYearLayer", on); }

int SpringEvent::getPlaysLeft() { return EventKeys::getInt("oneDayPlayNumber", 2); }
void SpringEvent::addPlays(int delta) { EventKeys::addInt("oneDayPlayNumber", delta, 2); }

int SpringEvent::getBankedJam() { return EventKeys::getInt("GuoJiangNumberlocal", 0); }
int SpringEvent::getBestJam() { return EventKeys::getInt("GuoJiangNumberBest", 0); }

int SpringEvent::getSpringMap(int position) {
  return (position >= 1 && position <= kChainLength) ? kChainArr[position - 1] : 0;
}

int SpringEvent::takeNextSpringMap() {
  int position = EventKeys::getInt("SpringMapNumber", 1);
  if (!getSpringMap(position)) {
    fz::logDebug("spring: board position %d is outside the chain; starting it again", position);
    position = 1;
  }
  // The position was brought back into 1-5 above, so the stored value stays in that range too:
  // position 3 answers 103 and stores 4.
  EventKeys::setInt("SpringMapNumber", position == kChainLength ? 1 : position + 1);
  return getSpringMap(position);
}

void SpringEvent::bankJam(int jam) {
  if (jam < 1 || !isEventMode()) return;
  EventKeys::addInt("GuoJiangNumber", jam, 0);
  EventKeys::addInt("GuoJiangNumberlocal", jam, 0);
  // One level's jam is compared, not the bank: with a best of 40, a level of 55 makes it 55
  // whatever has been exchanged.
  if (jam > getBestJam()) EventKeys::setInt("GuoJiangNumberBest", jam);
}

bool SpringEvent::startEventLevel() {
  setEventMode(true);
  PlayerInfo* player = PlayerInfo::getInstance();
  player->setCurLevel(kEventLevel);
  player->setCurLevelData(GameData::getInstance()->getLevelDataByLevel(kEventRecord));
  fz::Scene* level = FrontLinks::createLevelScene();
  if (!level) return false;
  fz::Scene* fade = fz::TransitionFade::create(1.0f, level);
  // If no fade can be made, the level still opens by a direct switch.
  fz::Director::getInstance()->replaceScene(fade ? fade : level);
  return true;
}
