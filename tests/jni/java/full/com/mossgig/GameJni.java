package com.mossgig;

import com.mossgig.test.Recorder;

/** The game-service class of the test host: every method records its call. */
public final class GameJni {
  private GameJni() {}

  public static void DialogTount(int message) { Recorder.record(message); }
  public static void gameLevelStart(int level) { Recorder.record(level); }
  public static void gameLevelEnd(int level, boolean won) { Recorder.record(level, won); }
  public static void gamePause() { Recorder.record(); }
  public static void gameShare() { Recorder.record(); }
  public static void showGameBanner(boolean show) { Recorder.record(show); }
  public static void GameUserGold(int type, int coins) { Recorder.record(type, coins); }
  public static void GameAllUserConsume(int type, int coins) { Recorder.record(type, coins); }
  public static void GameExtraBonus(int source, int kind, int amount) { Recorder.record(source, kind, amount); }
}
