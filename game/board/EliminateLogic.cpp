#include "board/EliminateLogic.h"

#include <cstdio>
#include <functional>

#include "board/BoardEffects.h"
#include "board/BoardListener.h"
#include "board/BoardSnapshot.h"
#include "board/BoardSprite.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "board/Grid.h"
#include "board/KernelGame.h"
#include "board/MonsterLogic.h"
#include "board/PropLogic.h"
#include "board/ResetLogic.h"
#include "board/SpecialLogic.h"
#include "board/model/BoardRules.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {

constexpr int kSpecialZOrder = 34;
const char* const kCycleTimer = "updateEliminate";
const char* const kEffectsTimer = "updateEliminateEffects";

size_t maskIndex(int row, int col) { return size_t(row * EliminateLogic::kMaxCols + col); }

bool onMask(int row, int col) {
  return row >= 0 && row < EliminateLogic::kMaxRows && col >= 0 && col < EliminateLogic::kMaxCols;
}

}  // namespace

EliminateLogic* EliminateLogic::create() { return fz::createAuto<EliminateLogic>(); }

bool EliminateLogic::init() {
  if (!fz::Node::init()) return false;
  mEliminateState = 0;
  return true;
}

EliminateLogic::~EliminateLogic() = default;

// ----------------------------------------------------------------------------- the set

void EliminateLogic::clearSetLists() {
  mEffectsSelectBoxArr.clear();
  mEffectsSelectBarrierArr.clear();
  mEliminateBoxArr.clear();
  mBearBoxArr.clear();
}

void EliminateLogic::setEliminateBox() {
  mPopTogether = false;
  GameMap* map = GameMap::getGameMap();
  const model::Link link = map ? map->currentLink() : model::Link{};
  // The set is the model's. A link being drawn is built on the state its gesture read, with the
  // effects it carries combined as the rules combine them; otherwise (the empty link of a
  // booster or the rewards, whose walks go on from it, a peanut cycle) on the board as it stands.
  if (!map) {
    mSetState = model::BoardState{};
  } else if (!link.empty() && map->isLinkStateHeld()) {
    mSetState = map->linkState();
    model::combineLinkEffects(mSetState, link);
  } else {
    mSetState = snapshotBoard(map);
  }
  mSet.build(mSetState, link);
  adoptSet();
}

void EliminateLogic::walkSet(const std::function<void(model::EliminationSet&, model::BoardState&)>& walk) {
  if (mSetState.rows == 0) return;  // no board when the set was made
  walk(mSet, mSetState);
  adoptSet();
}

void EliminateLogic::setEffectsSelectBoxArr(int row, int col, int effect, int bombNum) {
  walkSet([=](model::EliminationSet& set, model::BoardState& s) { set.walk(s, row, col, effect, bombNum); });
}

void EliminateLogic::selectBox(Box* box) {
  if (!box) return;
  const int row = box->getBoxRow(), col = box->getBoxCol();
  walkSet([=](model::EliminationSet& set, model::BoardState& s) {
    if (!s.isValid(row, col) || set.isPushed(model::cellIndex(row, col))) return;
    set.pushArea(s, row, col);
    const model::Piece& p = s.piece(row, col);
    if (p.tempEffect != 0) set.walk(s, row, col, p.tempEffect, 1);
  });
}

void EliminateLogic::adoptSet() {
  clearSetLists();
  mSelectMask.fill(0);
  GameMap* map = GameMap::getGameMap();
  if (!map || mSetState.rows == 0) return;
  auto boxAt = [map](int i) { return map->getBox(i / model::kMaxCols, i % model::kMaxCols); };
  for (int k = 0; k < mSet.linkedCount; ++k)
    if (Box* box = boxAt(mSet.linked[size_t(k)])) mEliminateBoxArr.pushBack(box);
  for (int k = 0; k < mSet.areaCount; ++k)
    if (Box* box = boxAt(mSet.area[size_t(k)])) mEffectsSelectBoxArr.pushBack(box);
  for (int k = 0; k < mSet.barrierCount; ++k) {
    const int i = mSet.barriers[size_t(k)];
    if (Grid* grid = map->getGrid(i / model::kMaxCols, i % model::kMaxCols)) mEffectsSelectBarrierArr.pushBack(grid);
  }
  for (int k = 0; k < mSet.bearCount; ++k)
    if (Box* box = boxAt(mSet.bears[size_t(k)])) mBearBoxArr.pushBack(box);
  for (int r = 0; r < mSetState.rows; ++r) {
    for (int c = 0; c < mSetState.cols; ++c) {
      const int i = model::cellIndex(r, c);
      mSelectMask[maskIndex(r, c)] = mSet.selectMask[size_t(i)];
      Box* box = map->getBox(r, c);
      if (!box) continue;
      // A line the walks crossed with a line of its own direction turned: the board's element
      // carries the turned effect, as the model's piece does.
      const int effect = mSetState.piece(r, c).tempEffect;
      if (box->getTempBoxEffect() != effect) box->setTempBoxEffect(effect);
    }
  }
}

int EliminateLogic::getBoxNumByType(int type) const {
  return model::isColoured(type) ? mSet.colourCount[size_t(model::colourOf(type))] : 0;
}

void EliminateLogic::refreshBearLabel() {
  recoverBearLabel();
  for (Box* bear : mBearBoxArr)
    bear->refreshBearLabel(bear->getBearNum() - getBearChangeNumByBearType(bear->getBoxType()));
}

void EliminateLogic::recoverBearLabel() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      Box* box = map->getBox(r, c);
      if (box && KernelGame::isBearBoxType(box->getBoxType())) box->recoverBearLabel();
    }
  }
}

bool EliminateLogic::isBoxAlreadyPushed(const Box* box) const {
  return mEffectsSelectBoxArr.contains(box) || mEliminateBoxArr.contains(box);
}

bool EliminateLogic::isSelected(int row, int col) const {
  return onMask(row, col) && mSelectMask[maskIndex(row, col)] != 0;
}

// ----------------------------------------------------------------------------- the cycle

void EliminateLogic::startEliminate() {
  KernelGame::getInstance()->setIsEliminateMonster(false);
  mIsCycleRunning = true;
  mWaitTime = 0;
  schedule([this](float dt) { updateEliminate(dt); }, kStepInterval, kCycleTimer);
  boardListener().cycleStarted();
}

bool EliminateLogic::isBusy() const {
  return mWait.pending(CycleWait::What::kRemoval) > 0 || mWait.pending(CycleWait::What::kFall) > 0 ||
         mWait.pending(CycleWait::What::kEffects) > 0;
}

std::string EliminateLogic::describePending() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "state %d, removals %d, falls %d, linked not popped %d, effects %s, cycle %s",
                mEliminateState, mWait.pending(CycleWait::What::kRemoval), mWait.pending(CycleWait::What::kFall),
                mWait.pending(CycleWait::What::kLinkedPop), getIsEffectsDone() ? "done" : "pending",
                mIsCycleRunning ? "running" : "idle");
  return line;
}

bool EliminateLogic::checkWatchdog(float dt) {
  mWaitTime += dt;
  if (mWaitTime <= kWatchdogSeconds) return false;
  // A lost animation callback must not freeze the board for good: give up waiting.
  fz::logDebug("EliminateLogic: waited %.1f s on %s; finishing the move", double(mWaitTime),
               describePending().c_str());
  ++mWatchdogCount;
  mWait.forgetAll();
  unschedule(kEffectsTimer);
  return true;
}

void EliminateLogic::updateEliminate(float dt) {
  switch (mEliminateState) {
    case 0:
      if (GameMap* map = GameMap::getGameMap()) map->clearGuide();
      boardListener().hideGuide();
      mEliminateState = 1;
      break;
    case 1:
      eliminateAllBox();
      mWaitTime = 0;
      mEliminateState = 2;
      break;
    case 2:
      if (isBusy() && !checkWatchdog(dt)) break;
      mWaitTime = 0;
      mPopIndex = 0;
      placeSpecialBox();
      KernelGame::getInstance()->findNeedToFill();
      moveAllBox();
      mEliminateState = 3;
      break;
    case 3:
      if (isBusy() && !checkWatchdog(dt)) break;
      mWaitTime = 0;
      finishEliminate();
      break;
    default:
      fz::logDebug("EliminateLogic: unknown state %d; back to idle", mEliminateState);
      mEliminateState = 0;
      stopCycleTimers();
      KernelGame::getInstance()->setIsCanTouch(true);
      break;
  }
}

void EliminateLogic::stopCycleTimers() {
  unschedule(kCycleTimer);
  unschedule(kEffectsTimer);
  mIsCycleRunning = false;
}

void EliminateLogic::eliminateAllBox() {
  mEffectsToken = mWait.take(CycleWait::What::kEffects);
  if (boardListener().rewardsRunning()) {
    boardListener().fillMoveRewards();
  } else if (boardListener().selectedBooster() != -1) {
    useProp();
  }
  // The set is final: the model plays the cycle through on copies, and the board's callbacks
  // play what it decided. Rewards and boosters pop all at once, as the booster cycle does; the
  // peanuts' own cycle is no link, so it earns no special however many leave.
  const model::CycleKind kind = mPopTogether   ? model::CycleKind::Booster
                                : mPeanutCycle ? model::CycleKind::Peanuts
                                               : model::CycleKind::Link;
  mPeanutCycle = false;
  makePlan(kind);
  eliminateBox();
}

void EliminateLogic::dropPlan() {
  mPlanned = false;
  mPlan.clear();
  mPopSteps.fill(PlanStep{});
  mBearSteps.fill(PlanStep{});
  mEffectsStep = mSpecialStep = PlanStep{};
  mPopsBeforeEffects = 0;
  mUnplannedAround.fill(0);
}

void EliminateLogic::makePlan(model::CycleKind kind) {
  dropPlan();
  if (mSetState.rows == 0) return;  // no board when the set was made
  model::BoardState state = mSetState;
  model::EliminationSet set = mSet;
  model::CycleContext ctx{state, &mPlan};
  ctx.markSteps = true;
  model::runCycle(ctx, set, kind);
  mPlanned = true;
  PlanStep* open = nullptr;
  bool effectsSeen = false;
  for (size_t i = 0; i < mPlan.events.size(); ++i) {
    const model::Event& e = mPlan.events[i];
    if (e.kind != model::EventKind::StepStart) continue;
    if (open) open->end = int(i);
    open = stepSlot(model::CycleStep(e.a), e.row, e.col);
    if (!open) continue;
    open->begin = int(i) + 1;
    if (model::CycleStep(e.a) == model::CycleStep::Effects) effectsSeen = true;
    if (model::CycleStep(e.a) != model::CycleStep::Pop) continue;
    open->sequential = e.b != 0;
    open->beforeEffects = !effectsSeen;
    if (!effectsSeen) ++mPopsBeforeEffects;
  }
  if (open) open->end = int(mPlan.events.size());
}

EliminateLogic::PlanStep* EliminateLogic::stepSlot(model::CycleStep step, int row, int col) {
  switch (step) {
    case model::CycleStep::Pop: return onMask(row, col) ? &mPopSteps[maskIndex(row, col)] : nullptr;
    case model::CycleStep::BearEnd: return onMask(row, col) ? &mBearSteps[maskIndex(row, col)] : nullptr;
    case model::CycleStep::Effects: return &mEffectsStep;
    case model::CycleStep::Special: return &mSpecialStep;
  }
  return nullptr;
}

bool EliminateLogic::findStep(model::CycleStep step, int row, int col, size_t& begin, size_t& end) const {
  const PlanStep* at = stepSlot(step, row, col);
  if (!at || at->begin < 0) return false;
  begin = size_t(at->begin);
  end = size_t(at->end);
  return true;
}

EliminateLogic::PlannedPop EliminateLogic::planPop(const Box* box, bool sequential) {
  PlannedPop out;
  const int row = box->getBoxRow(), col = box->getBoxCol(), type = box->getBoxType();
  const bool bear = KernelGame::isBearBoxType(type);
  const int turn = mPopIndex;
  if (sequential) ++mPopIndex;
  size_t begin = 0, end = 0, endBegin = 0, endEnd = 0;
  const model::Event* pop = nullptr;
  if (findStep(model::CycleStep::Pop, row, col, begin, end)) {
    for (size_t i = begin; i < end && !pop; ++i) {
      const model::Event& e = mPlan.events[i];
      if (e.kind == model::EventKind::Pop || e.kind == model::EventKind::BearHit ||
          e.kind == model::EventKind::CowhideKept)
        pop = &e;
    }
  }
  // A bear's pop ends in a step of its own, a second after it starts.
  const bool bearEnds = !bear || !pop || pop->kind != model::EventKind::BearHit ||
                        findStep(model::CycleStep::BearEnd, row, col, endBegin, endEnd);
  if (pop && bearEnds) {
    out.group = pop->b;
    out.bearLeft = pop->kind == model::EventKind::BearHit ? pop->a : box->getBearNum();
    // A pop counts for a goal when the plan has its goal progress: in the pop's own step, or in
    // the bear's end when it is freed.
    const bool bearHit = pop->kind == model::EventKind::BearHit;
    size_t from = bearHit ? endBegin : begin, to = bearHit ? endEnd : end;
    out.counts.leaves = !bearHit;
    for (size_t i = from; i < to; ++i) {
      const model::Event& e = mPlan.events[i];
      if (e.kind == model::EventKind::BearFreed) out.counts.leaves = true;
      if (e.kind == model::EventKind::GoalProgress && e.a == type) out.counts.type = type;
    }
    return out;
  }
  noteUnplanned(bear ? "bear's pop" : "pop", row, col);
  out.group = turn;
  out.bearLeft = bear ? box->getBearNum() - getBearChangeNumByBearType(type) : 0;
  // The goals' types do not change during a cycle: those the set was built with answer.
  out.counts = model::popGoal(mSetState.goals, type, out.bearLeft);
  return out;
}

bool EliminateLogic::takeStep(model::CycleStep step, int row, int col, size_t& begin, size_t& end) {
  PlanStep* at = stepSlot(step, row, col);
  if (!at || at->begin < 0) return false;
  begin = size_t(at->begin);
  end = size_t(at->end);
  at->begin = at->end = -1;
  if (at->beforeEffects) --mPopsBeforeEffects;
  at->beforeEffects = false;
  return true;
}

bool EliminateLogic::popsInTurn(const Box* box) const {
  const PlanStep* step = stepSlot(model::CycleStep::Pop, box->getBoxRow(), box->getBoxCol());
  if (step && step->begin >= 0) return step->sequential;
  // planPop counts the pop the plan lacks.
  return !mPopTogether && mEliminateBoxArr.contains(box);
}

bool EliminateLogic::effectStepDue() const {
  if (mWait.pending(CycleWait::What::kLinkedPop) == 0) return true;
  return mPlanned ? mPopsBeforeEffects == 0 : mPopTogether;
}

void EliminateLogic::noteUnplanned(const char* what, int row, int col) {
  ++mUnplannedSteps;
  if (mUnplannedLogged) return;
  mUnplannedLogged = true;
  fz::logDebug("EliminateLogic: the cycle's plan has no %s at (%d, %d); the model is asked about it alone", what,
               row, col);
}

void EliminateLogic::playHits(const std::vector<model::Event>& events, size_t begin, size_t end) {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  for (size_t i = begin; i < end && i < events.size(); ++i) {
    const model::Event& e = events[i];
    Grid* grid = map->getGrid(e.row, e.col);
    if (!grid) continue;
    fz::RefPtr<Grid> keep(grid);
    grid->playHit(e);
  }
}

void EliminateLogic::playModelHits(GameMap* map, const std::function<void(model::CycleContext&)>& deal) {
  model::BoardState state = snapshotBoard(map);
  model::MoveResult hits;
  model::CycleContext ctx{state, &hits};
  deal(ctx);
  playHits(hits.events, 0, hits.events.size());
}

bool EliminateLogic::playPopHits(int row, int col, bool kept, bool byEffect) {
  size_t begin = 0, end = 0;
  if (takeStep(model::CycleStep::Pop, row, col, begin, end)) {
    playHits(mPlan.events, begin, end);
    for (size_t i = begin; i < end; ++i)
      if (mPlan.events[i].kind == model::EventKind::JamLaid) return true;
    return false;
  }
  noteUnplanned("pop", row, col);
  GameMap* map = GameMap::getGameMap();
  if (!map) return false;
  playModelHits(map, [&](model::CycleContext& ctx) {
    model::popDamage(ctx, mSet, mUnplannedAround, row, col, kept, byEffect);
  });
  if (kept || !onMask(row, col) || mSetState.rows == 0) return false;
  // The piece the set was built with in that cell, against the set's jam candidates (with those
  // of the removals' start).
  const Grid* grid = map->getGrid(row, col);
  return model::laysJam(mSet, model::cellIndex(row, col), mSetState.piece(row, col).id, grid && grid->getGuoJiang());
}

void EliminateLogic::playEffectHits() {
  size_t begin = 0, end = 0;
  if (takeStep(model::CycleStep::Effects, -1, -1, begin, end)) {
    playHits(mPlan.events, begin, end);
    return;
  }
  if (mEffectsSelectBarrierArr.empty()) return;  // nothing to hit: the plan's step held nothing either
  noteUnplanned("effect step", -1, -1);
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  playModelHits(map, [&](model::CycleContext& ctx) {
    for (Grid* grid : mEffectsSelectBarrierArr) model::barrierDamage(ctx, grid->getGridRow(), grid->getGridCol());
  });
}

void EliminateLogic::eliminateBox() {
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  // The set takes the jam of the removals' start (the plan was made with the same rule): a pop
  // the plan lacks asks the set whether it lays jam.
  if (mSetState.rows != 0) model::jamAtRemovals(mSetState, mSet);
  schedule([this](float dt) { updateEliminateEffects(dt); }, kStepInterval, kEffectsTimer);

  addSpecialBox();

  const std::vector<Box*> linked = mEliminateBoxArr.raw();
  for (Box* box : linked) realEliminateBox(box, popsInTurn(box));
}

void EliminateLogic::addSpecialBox() {
  mSpecialBox.reset();
  mSpecialRow = mSpecialCol = -1;
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  int row = -1, col = -1, type = 0, effect = 0;
  size_t begin = 0, end = 0;
  if (findStep(model::CycleStep::Special, -1, -1, begin, end)) {
    for (size_t i = begin; i < end; ++i) {
      const model::Event& e = mPlan.events[i];
      if (e.kind != model::EventKind::SpecialMade) continue;
      row = e.row;
      col = e.col;
      type = e.a;
      effect = e.b;
      break;
    }
  }
  if (effect == 0 || !onMask(row, col)) return;
  Box* special = SpecialLogic::createSpecialBox(row, col, type, effect);
  if (!special) return;
  special->setPosition(GameMap::getBoxPoint(row, col));
  special->setVisible(false);
  map->getMapNode()->addChild(special, kSpecialZOrder);
  mSpecialBox = special;
  mSpecialRow = row;
  mSpecialCol = col;
}

void EliminateLogic::realEliminateBox(Box* box, bool sequential) {
  GameMap* map = GameMap::getGameMap();
  if (!box || !map) return;
  const int row = box->getBoxRow(), col = box->getBoxCol();
  Grid* grid = map->getGrid(row, col);
  const bool bear = KernelGame::isBearBoxType(box->getBoxType());
  const bool cowhide = grid && grid->getCowhide();
  fz::RefPtr<Box> keep(box);
  // The plan decided the pop's turn, a bear's new number and what the pop counts toward the
  // goals; the pop reports the count when it plays.
  const PlannedPop planned = planPop(box, sequential);
  const int bearLeft = planned.bearLeft;
  const model::PopGoal counts = planned.counts;

  std::vector<fz::FiniteTimeAction*> steps;
  if (sequential) steps.push_back(fz::DelayTime::create(float(planned.group) * 0.1f));
  // The effect step waits for the linked elements to start popping; the state machine for the
  // removal. A pop that comes due after its cycle was dropped (the board left) touches nothing.
  const CycleWait::Token linked =
      mEliminateBoxArr.contains(box) ? mWait.take(CycleWait::What::kLinkedPop) : CycleWait::Token();
  const CycleWait::Token removed = mWait.take(CycleWait::What::kRemoval);
  if (cowhide && bear) {
    steps.push_back(fz::CallFunc::create([this, keep, row, col, linked, removed, counts] {
      if (!removed.isCurrent()) return;
      const bool jam = playPopHits(row, col, true, false);
      popBox(keep.get(), true, linked, removed, counts, jam);
    }));
  } else if (cowhide) {
    // Only the cowhide goes; the element stays where it is.
    steps.push_back(fz::CallFunc::create([this, keep, row, col, linked, removed] {
      if (!removed.giveBack()) return;
      linked.giveBack();
      playPopHits(row, col, true, false);
      keep->hideBoxLinked();
    }));
  } else {
    steps.push_back(fz::CallFunc::create([this, keep, row, col, sequential, linked, removed, counts] {
      if (!removed.isCurrent()) return;
      const bool jam = playPopHits(row, col, false, !sequential);
      popBox(keep.get(), sequential, linked, removed, counts, jam);
      showCollectBear(keep.get());
    }));
  }
  if (bear) box->setBearNum(bearLeft);
  else if (!cowhide) map->setBox(row, col, nullptr);
  box->runAction(fz::Sequence::create(steps));
}

void EliminateLogic::popBox(Box* box, bool withSound, const CycleWait::Token& linked,
                            const CycleWait::Token& removed, const model::PopGoal& counts, bool jam) {
  // A special's own picture of its effect plays with its pop; its area fires when the effect step
  // comes due, which the plan puts right after the special's pop.
  box->playEliminateAnimation(withSound, removed, counts, jam);
  linked.giveBack();
}

void EliminateLogic::resetCycle() {
  mWait.drop();
  mEffectsToken = CycleWait::Token();
  stopCycleTimers();
  mEliminateState = 0;
  mPopIndex = 0;
  mPopTogether = false;
  mPeanutCycle = false;
  mWaitTime = 0;
  clearSetLists();
  mSpecialBox.reset();
  dropPlan();
}

void EliminateLogic::onExit() {
  fz::Node::onExit();
  // Its timers would only be paused and would resume under the next level's board.
  resetCycle();
}

void EliminateLogic::cleanup() {
  fz::Node::cleanup();
  // The timers are gone with the board; a half-resolved move must not leak into the next level.
  resetCycle();
}

void EliminateLogic::updateEliminateEffects(float dt) {
  (void)dt;
  if (!effectStepDue()) return;
  unschedule(kEffectsTimer);
  eliminateEffectsSelectBox();
}

void EliminateLogic::eliminateEffectsSelectBox() {
  playBoardEffect("eliminate.mp3");
  GameMap* map = GameMap::getGameMap();
  if (map) {
    const std::vector<Box*> selected = mEffectsSelectBoxArr.raw();
    for (Box* box : selected) {
      const int row = box->getBoxRow(), col = box->getBoxCol();
      Grid* grid = map->getGrid(row, col);
      // An area's element pops when the plan pops it (what stands in a cell that takes no link,
      // a package's, stays); without a plan the cell's flag says.
      size_t begin = 0, end = 0;
      const bool linkable = grid && grid->getIsCanLink();
      bool pops = linkable;
      if (mPlanned) {
        pops = findStep(model::CycleStep::Pop, row, col, begin, end);
        if (pops != linkable) noteUnplanned(pops ? "area pop in a closed cell" : "area pop", row, col);
      }
      if (pops) realEliminateBox(box, popsInTurn(box));
    }
    playEffectHits();
  }
  mEffectsToken.giveBack();
}

void EliminateLogic::placeSpecialBox() {
  if (!mSpecialBox) return;
  GameMap* map = GameMap::getGameMap();
  fz::RefPtr<Box> special = mSpecialBox;
  mSpecialBox.reset();
  if (!map) return;
  playBoardEffect("compound.mp3");
  // An element may still stand there (a cowhide kept it): the plan has the special take its place.
  size_t begin = 0, end = 0;
  bool replaces = false;
  if (takeStep(model::CycleStep::Special, -1, -1, begin, end)) {
    for (size_t i = begin; i < end; ++i) replaces = replaces || mPlan.events[i].kind == model::EventKind::ReplacedBySpecial;
  } else if (mPlanned) {
    noteUnplanned("special's placing", mSpecialRow, mSpecialCol);
  }
  Box* standing = map->getBox(mSpecialRow, mSpecialCol);
  if (standing == special.get()) standing = nullptr;
  if (standing && !replaces) {
    // The plan expected the cell empty; the element cannot stay under the special all the same.
    noteUnplanned("element under the special", mSpecialRow, mSpecialCol);
    replaces = true;
  }
  if (standing && replaces) {
    if (standing->getBoxType() == Box::kPeanutType) addPeanutsOnBoard(-1);
    standing->removeFromParent();
  }
  special->setVisible(true);
  special->setScale(0.1f);
  map->setBox(mSpecialRow, mSpecialCol, special.get());
  special->runAction(fz::EaseElasticOut::create(fz::ScaleTo::create(1.5f, 1.0f)));
}

void EliminateLogic::moveAllBox() {
  clearSetLists();
  GameMap* map = GameMap::getGameMap();
  if (!map) return;
  for (int r = 0; r < map->getMapRow(); ++r) {
    for (int c = 0; c < map->getMapCol(); ++c) {
      Box* box = map->getBox(r, c);
      if (!box) continue;
      box->move(mWait.take(CycleWait::What::kFall));
    }
  }
}

void EliminateLogic::finishEliminate() {
  KernelGame* kernel = KernelGame::getInstance();
  GameMap* map = GameMap::getGameMap();
  mEliminateState = 0;
  model::EndOfMovePlan plan;
  model::BoardState state;
  if (map) {
    // What the end of the move does and in which order is the model's plan, made on the board as
    // it stands; the board plays it step by step.
    state = snapshotBoard(map);
    plan = model::planEndOfMove(state, {kernel->getIsEliminateMonster(), boardListener().shuffleWhenStuck()});
    adoptGenerator(state);
  } else {
    // No board to plan on: touch comes back and the verdict is given.
    plan.steps.resize(2);
    plan.steps[1].kind = model::EndStep::Kind::Verdict;
  }
  bool monstersPlayed = false;
  auto monstersDone = [&] {
    if (monstersPlayed) return;
    monstersPlayed = true;
    // A tutorial step waits for the monsters' turn.
    if (boardListener().guideRunning()) boardListener().guideStepDone();
  };
  for (const model::EndStep& step : plan.steps) {
    switch (step.kind) {
      case model::EndStep::Kind::MonstersStill:
        kernel->setIsCanTouch(true);
        break;
      case model::EndStep::Kind::MonsterSpread:
        // Touch comes back when the new monster has eaten its element.
        MonsterLogic::growMonster(map->getGrid(step.from.row, step.from.col), step.at.row, step.at.col);
        boardListener().monsterSpread();
        break;
      case model::EndStep::Kind::Checked:
        if (step.stuck) kernel->getResetLogic()->showResetIcon();
        break;
      case model::EndStep::Kind::IceCounted:
        monstersDone();
        kernel->getPropLogic()->playIceCount(state.iceTurn, step.thawed, step.cells);
        break;
      case model::EndStep::Kind::PeanutCycle:
      case model::EndStep::Kind::Verdict:
        monstersDone();
        stopCycleTimers();
        if (boardListener().rewardsRunning()) {
          fz::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("showWinDialog");
        } else if (step.kind == model::EndStep::Kind::PeanutCycle) {
          deleteHuaSheng(step.cells);
        } else {
          checkGameWin();
        }
        break;
    }
  }
}

void EliminateLogic::checkGameWin() {
  const Goals* goals = boardListener().goals();
  if (!goals) return;
  const int moves = goals->moves;
  // Whether the goals are met is the level's answer: it owns the goals (and an event board may
  // switch to its next board on it).
  const bool won = boardListener().goalsMet();
  if (moves >= 0 && won) {
    boardListener().reportHost(259);
    boardListener().goalsComplete();
  } else if (moves <= 0 && !won) {
    boardListener().movesUsedUp();
  }
}

void EliminateLogic::deleteHuaSheng(const std::vector<model::Pos>& peanuts) {
  GameMap* map = GameMap::getGameMap();
  bool found = false;
  if (map) {
    for (const model::Pos& at : peanuts) {
      Box* box = map->getBox(at.row, at.col);
      if (!box) continue;
      // Its pop lowers the board's peanut count (Box::eliminateBox), as for any other route.
      map->pushBackBox(box);
      KernelGame::getInstance()->setIsCanTouch(false);
      KernelGame::getInstance()->touchBegin();
      found = true;
    }
  }
  if (!found) {
    checkGameWin();
    return;
  }
  // The peanuts leave in a cycle of their own; it spends no move.
  mPeanutCycle = true;
  KernelGame::getInstance()->touchEnd(true);
  map->eliminateBox();
}

// ----------------------------------------------------------------------------- end of a move

void EliminateLogic::showCollectBear(Box* box) {
  GameMap* map = GameMap::getGameMap();
  if (!box || !map || !map->getMapNode()) return;
  for (Box* bear : mBearBoxArr) {
    // Only a jelly of the bear's colour sends light (soda and other bears send none).
    if (!model::isJelly(box->getBoxType()) || bear->getBoxType() != model::bearOf(model::colourOf(box->getBoxType()))) continue;
    fz::Sprite* spot = createBoardSprite("light_spot.png");
    if (!spot) return;
    spot->setPosition(box->getPosition());
    map->getMapNode()->addChild(spot, GameMap::kHuaShengZOrder);
    spot->runAction(fz::Sequence::create(
        fz::EaseExponentialIn::create(fz::MoveTo::create(0.5f, bear->getPosition() + fz::Vec2(0, 39))),
        fz::RemoveSelf::create()));
  }
}

void EliminateLogic::playJamLaid(int row, int col) {
  GameMap* map = GameMap::getGameMap();
  if (!map || !map->getMapNode()) return;
  Grid* grid = map->getGrid(row, col);
  if (!grid || grid->getGuoJiang()) return;  // one picture per cell
  const fz::Vec2 point = GameMap::getGridPoint(row, col);
  if (fz::Sprite* jam = createBoardSprite("guojiangWK.png")) {
    jam->setPosition(point);
    map->getMapNode()->addChild(jam, 3);
    grid->setGuoJiang(jam);
  }
  if (fz::Sprite* splash = createBoardSprite("guojiangWKd1.png")) {
    splash->setPosition(point);
    map->getMapNode()->addChild(splash, 35);
    fz::Animation* animation = fz::Animation::create();
    animation->setDelayPerUnit(0.1f);
    char name[32];
    for (int i = 1; i <= 5; ++i) {
      std::snprintf(name, sizeof name, "guojiangWKd%d.png", i);
      if (fz::SpriteFrame* frame = getBoardFrame(name)) animation->addSpriteFrame(frame);
    }
    splash->runAction(fz::Sequence::create(fz::Animate::create(animation), fz::RemoveSelf::create()));
  }
  boardListener().goalProgress(model::kJam, 1);
  boardListener().goalShown(model::kJam, 1);
}
