// Timers and per-frame updates. Targets are plain pointers (a node unschedules itself when it is
// cleaned up or destroyed). Everything runs in a fixed order: per-frame updates by priority (lower
// first, the action manager before everything), then timers in the order they were made, so a
// headless run with the same inputs repeats exactly.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace fz {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  /// Calls fn every `interval` seconds (0 = every frame), first after `delay` when it is > 0,
  /// repeat + 1 times in all (kRepeatForever for ever). Scheduling a key again for the same target
  /// replaces its settings.
  void schedule(const Callback& fn, void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void schedule(const Callback& fn, void* target, float interval, const std::string& key,
                bool paused = false);
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  /// fn(dt) once per frame; lower priority runs first.
  void scheduleUpdate(const Callback& fn, void* target, int priority, bool paused);
  void unscheduleUpdate(void* target);

  void unscheduleAllForTarget(void* target);
  void unscheduleAll();
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;

  /// Multiplies every dt (1 = real time).
  void setTimeScale(float s) { mTimeScale = s; }
  float getTimeScale() const { return mTimeScale; }

  void update(float dt);
  size_t getTimerCount() const;

 private:
  struct Timer {
    void* target;
    std::string key;
    Callback fn;
    float interval, delay;
    unsigned repeat;
    unsigned fired = 0;
    double elapsed = 0;
    bool paused;
    bool started = false;
    bool dead = false;
    uint64_t addedInFrame;
  };
  struct Update {
    void* target;
    Callback fn;
    int priority;
    bool paused;
    bool dead = false;
  };
  Timer* findTimer(const std::string& key, const void* target) const;
  void compact();

  std::vector<std::unique_ptr<Timer>> mTimerArr;
  std::vector<std::unique_ptr<Update>> mUpdateArr;
  std::unordered_set<const void*> mPausedTargets;
  float mTimeScale = 1;
  uint64_t mFrame = 0;
  bool mUpdating = false;
  bool mNeedsCompact = false;
};

}  // namespace fz
