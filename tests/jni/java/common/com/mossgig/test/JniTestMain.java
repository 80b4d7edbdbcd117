package com.mossgig.test;

import com.mossgig.fizzlemoor.GameNative;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Drives the game inside this VM for the JNI host's test and prints what happened, one fact a
 * line, for the test to check: "start RC", "run RC", "out JSON", "log LINE", "call ..." (from
 * the host classes), "probe N", "end". Arguments: LIBRARY RES_DIR DATA_DIR ACTIVITY_CLASS SCRIPT.
 *
 * After the script, a purchase callback is made from a Java thread of its own: it must not be
 * applied on that thread (the coins stay until the game steps a frame), only on the game's. After
 * stop, the natives refuse and a late callback is dropped.
 */
public final class JniTestMain {
  private JniTestMain() {}

  static void print(String prefix, String lines) {
    for (String l : lines.split("\n")) {
      if (!l.isEmpty()) System.out.println(prefix + l);
    }
  }

  static void drain() {
    print("out ", GameNative.takeOutput());
    print("log ", GameNative.takeLog());
    System.out.flush();
  }

  static void run(String script) {
    int rc = GameNative.run(script);
    System.out.println("run " + rc);
    drain();
  }

  public static void main(String[] args) throws Exception {
    // The test reads these lines as UTF-8 whatever the machine's locale: a VM started without one
    // would print every character beyond ASCII as "?".
    System.setOut(new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8));
    System.load(args[0]);
    int rc = GameNative.start(new String[] {"--res", args[1], "--data-dir", args[2], "--seed", "1", "--activity", args[3]});
    System.out.println("start " + rc);
    drain();
    if (rc != 0) System.exit(1);

    run(Files.readString(Path.of(args[4])));

    // The host's own thread: the grant waits for the game's next frame.
    Method pay = Class.forName(args[3].replace('/', '.')).getMethod("onNativePayCallback", boolean.class, int.class);
    run("state");
    Thread store = new Thread(() -> {
      try {
        pay.invoke(null, true, 0);
      } catch (ReflectiveOperationException e) {
        throw new RuntimeException(e);
      }
    }, "store-thread");
    store.start();
    store.join();
    System.out.println("paid-from-thread");
    run("state");
    System.out.println("step " + GameNative.step(1));
    run("state");

    System.out.println("probe " + GameNative.probeHostTable());
    drain();
    GameNative.stop();
    System.out.println("run-after-stop " + GameNative.run("state"));
    pay.invoke(null, true, 3);  // a purchase that ends after the game did
    drain();
    System.out.println("end");
  }
}
