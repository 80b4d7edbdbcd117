#include "daily/PlayRecord.h"

#include <memory>

#include "board/BoardStage.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/model/BoardRules.h"
#include "engine/base/Log.h"

namespace {

std::unique_ptr<PlayRecord>& current() {
  static std::unique_ptr<PlayRecord> record;
  return record;
}

}  // namespace

void PlayRecord::begin(const model::BoardState& now) {
  mStart = mNow = now;
  mLinks.clear();
  mWon = mOut = false;
  mAsked = false;
  mCoach.reset();
}

void PlayRecord::noteCycleStart() {
  GameMap* board = boardstage::liveBoard();
  if (!board) return;
  model::BoardState now;
  if (!boardstage::readState(board, now)) return;
  model::Link held;
  for (const Box* box : board->getLinkBoxArr()) held.push_back(model::Pos{int8_t(box->getBoxRow()), int8_t(box->getBoxCol())});
  // Peanuts at the bottom leave in a cycle of their own within the move (no link of the player's:
  // a link never starts on a peanut); the model counts that cycle inside the move already.
  if (!held.empty() && now.isValid(held[0].row, held[0].col) && now.piece(held[0].row, held[0].col).type == model::kPeanut)
    return;
  std::unique_ptr<PlayRecord>& rec = current();
  if (!rec) rec.reset(new PlayRecord());
  // Another board, or this one changed by more than the links kept: the record starts here.
  if (rec->mBoard != board || !model::sameBoard(now, rec->mNow)) {
    if (rec->mBoard == board && !rec->mLinks.empty())
      fz::logDebug("coach: the board changed outside its links after %d moves; its record starts anew",
                   int(rec->mLinks.size()));
    rec->mBoard = board;
    rec->begin(now);
  }
  rec->mPending = std::move(held);
}

void PlayRecord::noteMoveSpent() {
  PlayRecord* rec = current().get();
  if (!rec || rec->mBoard != boardstage::liveBoard() || rec->mPending.size() < 3) return;
  const model::Link link = std::move(rec->mPending);
  rec->mPending.clear();
  if (rec->mWon || rec->mOut) return;
  if (!model::isLegalMove(rec->mNow, link)) {
    // The view and the model part: nothing the coach could say would be about this game.
    fz::logDebug("coach: move %d is not one the model allows; the record is dropped", int(rec->mLinks.size()) + 1);
    current().reset();
    return;
  }
  model::applyMove(rec->mNow, link);
  rec->mLinks.push_back(link);
  model::judgeMove(rec->mNow, rec->mWon, rec->mOut);
}

const PlayRecord* PlayRecord::live() {
  const PlayRecord* rec = current().get();
  if (!rec || rec->mBoard != boardstage::liveBoard()) return nullptr;
  return rec;
}

void PlayRecord::forget() { current().reset(); }

const std::optional<solver::CoachMove>& PlayRecord::coach() const {
  if (!mAsked && isLost()) {
    mAsked = true;
    mCoach = solver::coachLostGame(mStart, solver::coachSeedFor(mStart), mLinks);
  }
  return mCoach;
}

model::BoardState PlayRecord::boardBefore(int index) const {
  const std::vector<model::BoardState> boards = solver::boardsBeforeMoves(mStart, mLinks);
  if (index < 0 || size_t(index) >= boards.size()) return mStart;
  return boards[size_t(index)];
}
