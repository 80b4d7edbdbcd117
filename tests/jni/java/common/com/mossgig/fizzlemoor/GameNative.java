package com.mossgig.fizzlemoor;

/** The natives of the game's shared library (libfizzlemoor.so): start it headless, run script text, step it. */
public final class GameNative {
  private GameNative() {}

  /** --res DIR, --data-dir DIR, --seed N, --activity CLASS; 0 when the title runs. */
  public static native int start(String[] args);
  /** Harness script text; the script's exit code, -1 before start or from another thread. */
  public static native int run(String script);
  /** Frames of 1/60 s stepped, -1 before start or from another thread. */
  public static native int step(int frames);
  /** The scripts' JSON lines since the last take. */
  public static native String takeOutput();
  /** The engine's log lines since the last take. */
  public static native String takeLog();
  /** Every host method once, placeholder arguments, from a native thread; how many were found. */
  public static native int probeHostTable();
  public static native void stop();
}
