// What a won level stores: the stars (or, in the event mode, the jam banked for the exchange), the
// life of the attempt given back, the next level opened when the highest level reached was won,
// the level's tutorial marked as seen and the attempt and frontier counters. All of it is written
// in one save, the moment the goals are met: a process killed (or a browser tab closed) at any
// later moment, during the banner, the move rewards, the win dialog or the way back to the map,
// keeps the whole win, and one killed before keeps none of it.
#pragma once

class WinSave {
 public:
  /// Stores the win of the current level once, with the stars movesLeft gives and jam as the
  /// event mode's jam goal count; later calls do nothing. true when this call stored it.
  bool store(int movesLeft, int jam);
  bool isStored() const { return mStored; }
  /// The level won was the highest level reached, as it stood before the win opened the next.
  bool isFrontier() const { return mFrontier; }

 private:
  bool mStored = false;
  bool mFrontier = false;
};
