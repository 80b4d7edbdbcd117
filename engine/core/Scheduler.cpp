/*
 * Keeps per-frame callbacks and keyed timers in two lists and runs them from update, the per-frame
 * callbacks first. Removing an entry only marks it dead; compact erases it, at once when no update
 * is running and otherwise when the update ends. Both loops go by index up to the size read at
 * their start, so a callback may append entries without disturbing them. Each entry sits behind
 * its own pointer, so it stays in place in memory when the list grows during its callback.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace fz {

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
  for (auto& t : mTimerArr)
    if (!t->dead && t->target == target && t->key == key) return t.get();
  return nullptr;
}

void Scheduler::schedule(const Callback& fn, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (mPausedTargets.count(target)) paused = true;
  if (Timer* t = findTimer(key, target)) {
    t->fn = fn;
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->paused = paused;
    return;
  }
  auto t = std::make_unique<Timer>();
  t->target = target;
  t->key = key;
  t->fn = fn;
  t->interval = std::max(0.0f, interval);
  t->delay = std::max(0.0f, delay);
  t->repeat = repeat;
  t->paused = paused;
  // A timer made by a per-frame callback would fall inside the timer loop of the same update; the
  // stamp makes it wait for the next frame.
  t->addedInFrame = mUpdating ? mFrame : ~0ull;
  mTimerArr.push_back(std::move(t));
}

void Scheduler::schedule(const Callback& fn, void* target, float interval, const std::string& key,
                         bool paused) {
  schedule(fn, target, interval, kRepeatForever, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  if (Timer* t = findTimer(key, target)) {
    t->dead = true;
    mNeedsCompact = true;
  }
  if (!mUpdating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& fn, void* target, int priority, bool paused) {
  if (mPausedTargets.count(target)) paused = true;
  for (auto& u : mUpdateArr) {
    if (!u->dead && u->target == target) {
      u->fn = fn;
      u->paused = paused;
      return;
    }
  }
  auto u = std::make_unique<Update>();
  u->target = target;
  u->fn = fn;
  u->priority = priority;
  u->paused = paused;
  // Keep the list sorted by priority, stable for equal priorities.
  auto pos = std::upper_bound(mUpdateArr.begin(), mUpdateArr.end(), priority,
                              [](int p, const std::unique_ptr<Update>& e) { return p < e->priority; });
  // An insert during update would shift entries under its index: one placed at 0 while entry 2
  // runs moves that entry to 3, and it would run twice.
  if (mUpdating) {
    mUpdateArr.push_back(std::move(u));  // sorted again at compaction; runs from the next frame
    mNeedsCompact = true;
  } else {
    mUpdateArr.insert(pos, std::move(u));
  }
}

void Scheduler::unscheduleUpdate(void* target) {
  for (auto& u : mUpdateArr)
    if (u->target == target) u->dead = true;
  mNeedsCompact = true;
  if (!mUpdating) compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
  for (auto& t : mTimerArr)
    if (t->target == target) t->dead = true;
  for (auto& u : mUpdateArr)
    if (u->target == target) u->dead = true;
  // Forgetting the pause matters because targets are plain addresses: a new object at the same
  // address would otherwise start paused.
  mPausedTargets.erase(target);
  mNeedsCompact = true;
  if (!mUpdating) compact();
}

void Scheduler::unscheduleAll() {
  for (auto& t : mTimerArr) t->dead = true;
  for (auto& u : mUpdateArr) u->dead = true;
  mPausedTargets.clear();
  mNeedsCompact = true;
  if (!mUpdating) compact();
}

void Scheduler::pauseTarget(void* target) {
  mPausedTargets.insert(target);
  for (auto& t : mTimerArr)
    if (t->target == target) t->paused = true;
  for (auto& u : mUpdateArr)
    if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(void* target) {
  mPausedTargets.erase(target);
  for (auto& t : mTimerArr)
    if (t->target == target) t->paused = false;
  for (auto& u : mUpdateArr)
    if (u->target == target) u->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const { return mPausedTargets.count(target) != 0; }

size_t Scheduler::getTimerCount() const {
  size_t n = 0;
  for (auto& t : mTimerArr)
    if (!t->dead) ++n;
  return n;
}

void Scheduler::update(float dt) {
  dt *= mTimeScale;
  mUpdating = true;
  ++mFrame;
  size_t updates = mUpdateArr.size();
  for (size_t i = 0; i < updates; ++i) {
    Update* u = mUpdateArr[i].get();
    if (u->dead || u->paused) continue;
    auto fn = u->fn;  // the call may unschedule or replace it
    fn(dt);
  }
  size_t timers = mTimerArr.size();
  for (size_t i = 0; i < timers; ++i) {
    Timer* t = mTimerArr[i].get();
    if (t->dead || t->paused || t->addedInFrame == mFrame) continue;
    // With interval 0.1 and a frame of 0.35 the loop below fires three times and leaves about 0.05
    // for the next frame.
    t->elapsed += dt;
    // Catch up when a frame is longer than the interval, but never spin on a long stall.
    for (int guard = 0; guard < 32 && !t->dead && !t->paused; ++guard) {
      // The delay replaces the interval for the first call only: delay 2 with interval 0.5 fires
      // at about 2, 2.5 and 3 seconds.
      double due = t->started ? t->interval : (t->delay > 0 ? t->delay : t->interval);
      // The margin absorbs rounding: 0.9999995 counts as a full second, and the tiny negative rest
      // is set to 0 below.
      if (t->elapsed + 1e-6 < due) break;
      t->elapsed -= due;
      if (t->elapsed < 0) t->elapsed = 0;
      t->started = true;
      ++t->fired;
      // With repeat 2 the third call ends the timer. It is marked dead before the callback runs,
      // so scheduling the same key from inside makes a new timer.
      if (t->repeat != kRepeatForever && t->fired > t->repeat) {
        t->dead = true;
        mNeedsCompact = true;
      }
      auto fn = t->fn;
      fn(t->interval > 0 ? t->interval : dt);
      if (t->interval <= 0) break;  // every-frame timers fire once per frame
    }
  }
  mUpdating = false;
  // Most frames neither end nor add anything: leave the lists alone then.
  if (mNeedsCompact) compact();
}

// Must not run while update walks the lists, since it destroys entries. The stable sort moves
// updates appended during a frame to their priority, behind older ones of equal priority.
void Scheduler::compact() {
  for (auto& t : mTimerArr) t->addedInFrame = ~0ull;
  mTimerArr.erase(std::remove_if(mTimerArr.begin(), mTimerArr.end(), [](auto& t) { return t->dead; }),
                  mTimerArr.end());
  mUpdateArr.erase(std::remove_if(mUpdateArr.begin(), mUpdateArr.end(), [](auto& u) { return u->dead; }),
                   mUpdateArr.end());
  std::stable_sort(mUpdateArr.begin(), mUpdateArr.end(),
                   [](auto& a, auto& b) { return a->priority < b->priority; });
  mNeedsCompact = false;
}

}  // namespace fz
