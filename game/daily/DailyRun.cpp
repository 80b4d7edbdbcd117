#include "daily/DailyRun.h"

#include <memory>
#include <sstream>

#include "board/BoardStage.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/KernelGame.h"
#include "daily/DailyButton.h"
#include "daily/DailyVerify.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "level/BoardHost.h"
#include "level/LevelCommon.h"

namespace {

// The days whose counted try has been taken, newest last (a few weeks are plenty: only today's
// puzzle is offered on the title).
const char* kTriedKey = "daily_tried_days";
const char* kCountedKey = "daily_counted_code";
constexpr size_t kTriedKept = 64;
// The name the daily board carries, so that a board made later at the same address is not taken
// for it.
const char* kBoardName = "daily-board";

std::unique_ptr<DailyRun>& current() {
  static std::unique_ptr<DailyRun> run;
  return run;
}
bool& opening() {
  static bool flag = false;
  return flag;
}
GameMap*& currentBoard() {
  static GameMap* board = nullptr;
  return board;
}

std::vector<int> triedDays() {
  std::vector<int> days;
  std::stringstream in(fz::KeyValueStore::getInstance()->getString(kTriedKey));
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long v = std::strtol(item.c_str(), &end, 10);
    if (end && *end == '\0' && !item.empty()) days.push_back(int(v));
  }
  return days;
}

/// Whether `day` was tried before; it is noted as tried from now on.
bool takeTry(int day) {
  std::vector<int> days = triedDays();
  for (int d : days)
    if (d == day) return true;
  days.push_back(day);
  if (days.size() > kTriedKept) days.erase(days.begin(), days.end() - long(kTriedKept));
  std::string text;
  for (int d : days) text += (text.empty() ? "" : ",") + std::to_string(d);
  fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
  store->setString(kTriedKey, text);
  store->flush();
  return false;
}

void setError(std::string* error, const std::string& why) {
  fz::logDebug("daily: %s", why.c_str());
  if (error) *error = why;
}

}  // namespace

bool DailyRun::start(int day, std::string* error) {
  stop();
  codes::DailyPick pick;
  if (!codes::dailyFor(day, pick)) {
    setError(error, "there is no daily puzzle on " + codes::formatDate(day));
    return false;
  }
  std::unique_ptr<DailyRun> run(new DailyRun());
  run->mPick = pick;
  // The board the code will be checked on: built by the model from the same files the level
  // scene reads, with the day's seed.
  fz::FileUtils* files = fz::FileUtils::getInstance();
  const std::string tmx = files->fullPathForFilename("level" + std::to_string(pick.level) + ".tmx");
  const std::string plist = files->fullPathForFilename("levels.plist");
  std::string why;
  if (!daily::loadBoardFrom(tmx, plist, pick.level, pick.seed, run->mStart, run->mHash, &why)) {
    setError(error, "the daily level " + std::to_string(pick.level) + " cannot be read: " + why);
    return false;
  }
  KernelGame::setSrand(long(pick.seed));
  opening() = true;
  const bool levelOpened = BoardHost::openLevel(pick.level, {}, &why);
  opening() = false;
  if (!levelOpened) {
    setError(error, why);
    return false;
  }
  GameMap* board = boardstage::liveBoard();
  model::BoardState opened;
  if (!board || !boardstage::readState(board, opened) || !model::sameBoard(opened, run->mStart)) {
    // The level scene and the model must build the same board, or the code would not verify.
    setError(error, "the daily board opened differs from the model's");
    return false;
  }
  board->setName(kBoardName);
  run->mPractice = takeTry(day);
  run->mNow = run->mStart;
  currentBoard() = board;
  current() = std::move(run);
  return true;
}

bool DailyRun::startToday(std::string* error) {
  return start(codes::dayOfTime(fz::WallClock::nowSeconds()), error);
}

bool DailyRun::isOpening() { return opening(); }

DailyRun* DailyRun::getLive() {
  DailyRun* run = current().get();
  if (!run) return nullptr;
  GameMap* live = boardstage::liveBoard();
  if (!live || live != currentBoard() || live->getName() != kBoardName) return nullptr;
  return run;
}

void DailyRun::stop() {
  current().reset();
  currentBoard() = nullptr;
}

void DailyRun::afterEnd(int day, bool again) {
  std::string error;
  if (again && start(day, &error)) return;
  stop();
  LevelCommon::replaceWithLevelMap(0);
}

void DailyRun::noteCycleStart() {
  DailyRun* run = getLive();
  if (!run) return;
  run->mPending.clear();
  for (const Box* box : currentBoard()->getLinkBoxArr())
    run->mPending.push_back(model::Pos{int8_t(box->getBoxRow()), int8_t(box->getBoxCol())});
}

void DailyRun::noteMoveSpent() {
  DailyRun* run = getLive();
  if (!run || run->mPending.size() < 3) return;
  const model::Link link = std::move(run->mPending);
  run->mPending.clear();
  run->played(link);
}

void DailyRun::played(const model::Link& link) {
  // Moves bought after the end are practice beyond the result: the code stays the ended game's.
  if (isOver() || mBroken) return;
  if (!model::isLegalMove(mNow, link)) {
    fz::logDebug("daily: move %d is not one the model allows; no result code for this game", linksPlayed() + 1);
    mBroken = true;
    return;
  }
  model::applyMove(mNow, link);
  mLinks.push_back(link);
  model::judgeMove(mNow, mWon, mOut);
  if (!isOver()) return;
  codes::ResultHeader h;
  h.day = mPick.day;
  h.levelHash = mHash;
  h.seed = mPick.seed;
  h.level = mPick.level;
  h.practice = mPractice;
  h.won = mWon;
  h.stars = stars();
  std::string why;
  mCode = codes::writeResult(h, mStart, mLinks, &why);
  if (mCode.empty()) {
    fz::logDebug("daily: no result code: %s", why.c_str());
    return;
  }
  fz::logDebug("daily: result code %s", mCode.c_str());
  if (!mPractice) {
    // The day's counted result, kept for the title to show again.
    fz::KeyValueStore* store = fz::KeyValueStore::getInstance();
    store->setString(kCountedKey, mCode);
    store->flush();
  }
  DailyButton::showResultWhenOver();
}

int DailyRun::stars() const { return codes::starsFor(mWon, mNow.goals.moves); }

std::string DailyRun::picture() const {
  return codes::resultPicture(mPick.day, mPick.level, mWon, stars(), linksPlayed(), movesGiven(), mPractice);
}
