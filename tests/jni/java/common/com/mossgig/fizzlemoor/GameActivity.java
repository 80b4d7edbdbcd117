package com.mossgig.fizzlemoor;

import com.mossgig.test.Recorder;

/**
 * The test's host activity: every call is recorded; a purchase is answered at once on the calling
 * thread, a rewarded video from a thread of its own (as a video player would), the extra data is
 * a JSON text.
 */
public final class GameActivity {
  private GameActivity() {}

  public static final String EXTRA_DATA =
      "{\"promotion\":{\"v\":0,\"img\":\"\",\"url\":\"\"},\"note\":\"caf\u00e9 \ud83c\udf69\"}";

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

  public static void showRewardVideo(int value) throws InterruptedException {
    Recorder.record(value);
    Thread player = new Thread(() -> onReceiveRewardCallback(true, value), "video-player");
    player.start();
    player.join();
  }

  public static String getExtraData() {
    Recorder.record();
    return EXTRA_DATA;
  }

  public static void openUrl(String link) { Recorder.record(link); }
  public static void gameEnd() { Recorder.record(); }
  public static void showRate() { Recorder.record(); }
}
