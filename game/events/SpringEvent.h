// The rules of the Spring event that outlive its windows: the daily plays, the banked jam, the
// chain of boards one event level walks through, and the door into the event level itself. The
// event screen, its plays panel and the level scene all go through here, so the stored keys are
// read and written in one place.
#pragma once

class SpringEvent {
 public:
  static constexpr int kEventLevel = 101;   // the level number an event play runs under
  static constexpr int kEventRecord = 175;  // its record in the level catalogue
  static constexpr int kPlayPrice = 60;     // coins for one more play
  static constexpr int kChainLength = 5;

  /// True while the event screen is open or one of its levels is played ("isNewYearLayer").
  static bool isEventMode();
  static void setEventMode(bool on);
  /// Plays left today ("oneDayPlayNumber", 2 until the first play of a day).
  static int getPlaysLeft();
  static void addPlays(int delta);
  /// Jam banked and not yet exchanged ("GuoJiangNumberlocal").
  static int getBankedJam();
  /// Most jam spread in one event level ("GuoJiangNumberBest").
  static int getBestJam();

  /// The map number of chain position 1-5 (101, 102, 103, 104, 108); 0 outside.
  static int getSpringMap(int position);
  /// The next board of the chain: reads "SpringMapNumber", answers its map number and stores the
  /// position after it (5 wraps to 1). A stored position outside 1-5 (a damaged store) restarts
  /// the chain at its first board rather than loading a map that does not exist.
  static int takeNextSpringMap();

  /// Jam spread by an event level that ended (won, lost or left through the menu): added to the
  /// total and to the bank, and kept as the best when it beats it. Nothing outside event mode or
  /// for a count below 1.
  static void bankJam(int jam);

  /// Opens the event level: event mode on, the profile's current level 101 with record 175, then
  /// the level scene through a 1 s fade. False (nothing changed but the current level) when no
  /// level scene can be made; the caller then keeps the player's play.
  static bool startEventLevel();
};
