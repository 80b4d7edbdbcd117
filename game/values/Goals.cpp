/*
 * Keeps the tally of a level's goals. fromRecord() gives progress one zero for each target it
 * keeps, and the other methods pair the two lists by index without checking their lengths, so they
 * must stay equally long.
 */
#include "values/Goals.h"

Goals Goals::fromRecord(const std::vector<Target>& targets, int moves, std::size_t maxTargets) {
  Goals g;
  g.targets = targets;
  if (g.targets.size() > maxTargets) g.targets.resize(maxTargets);
  g.progress.assign(g.targets.size(), 0);
  g.moves = moves;
  return g;
}

bool Goals::isTarget(int type) const {
  for (const Target& t : targets)
    if (t.type == type) return true;
  return false;
}

void Goals::collect(int type, int n) {
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i].type == type) progress[i] += n;
}

void Goals::raise(int type, int n) {
  for (Target& t : targets) {
    if (t.type == type) {
      t.count += n;
      return;
    }
  }
}

bool Goals::allReached() const {
  if (targets.empty()) return false;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (progress[i] < targets[i].count) return false;
  return true;
}

double Goals::collectedShare() const {
  double collected = 0, needed = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    collected += progress[i];
    needed += targets[i].count;
  }
  // Surplus on one goal makes up for another: 12 of 10 and 0 of 10 give 0.6.
  return needed > 0 ? collected / needed : 0;
}

bool Goals::mayAddPeanut(int peanutType) const {
  int collected = 0, needed = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].type == peanutType) {
      collected = progress[i];
      needed = targets[i].count;
      break;
    }
  }
  // With a goal of 3, one collected and one on the board, 2 < 3 allows another; with two
  // collected, 3 < 3 refuses. Without a peanut goal needed stays 0.
  return peanutsOnBoard + collected < needed && peanutsOnBoard <= 1;
}

float Goals::starBarPercent(float x, int* band) {
  int b = -1;
  float p;
  if (!(x >= 0)) x = 0;  // NaN or negative: nothing collected
  if (x < 1.0f) {
    p = 10 * x;
  } else if (x < 1.5f) {
    p = (x - 1.0f) * 30 + 10;
    b = 0;
  } else if (x < 2.0f) {
    p = (x - 1.5f) * 34 + 25;
    b = 1;
  } else {
    // The pieces meet at their ends: x = 1.5 gives 25 and 2 gives 42.
    p = (x - 2.0f) * 16 + 42;
    b = 2;
  }
  if (band) *band = b;
  return p;
}
