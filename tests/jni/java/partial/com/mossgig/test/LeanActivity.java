package com.mossgig.test;

/**
 * A host activity at a path of the application's choosing that has no extra data to give (no
 * getExtraData): the title gets empty text. Its purchases are answered as GameActivity's are.
 */
public final class LeanActivity {
  private LeanActivity() {}

  public static native void onNativePayCallback(boolean success, int id);
  public static native void onReceiveRewardCallback(boolean success, int value);

  public static void showBanner(int position) { Recorder.record(position); }
  public static void closeBanner() { Recorder.record(); }
  public static void showNative(String name, int position) { Recorder.record(name, position); }
  public static void hideNative(String name) { Recorder.record(name); }
  public static void showFullAd(String name) { Recorder.record(name); }

  public static void doBilling(int purchase) {
    Recorder.record(purchase);
    onNativePayCallback(true, purchase);
  }

  public static void showRewardVideo(int value) { Recorder.record(value); }
  public static void openUrl(String link) { Recorder.record(link); }
  public static void gameEnd() { Recorder.record(); }
  public static void showRate() { Recorder.record(); }
}
