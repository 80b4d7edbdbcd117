package com.mossgig.launch;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Starts the test driver as a phone starts an app: its classes come from a class loader of their
 * own, not from the system's, so a thread that the native code attaches to the VM finds only the
 * system's classes, and the host's classes must have been found beforehand on a thread of the app.
 * Arguments: CLASSES_DIR MAIN_CLASS ARGS...
 */
public final class AppLoader {
  private AppLoader() {}

  public static void main(String[] args) throws Exception {
    URL[] urls = {Path.of(args[0]).toUri().toURL()};
    try (URLClassLoader loader = new URLClassLoader(urls, ClassLoader.getPlatformClassLoader())) {
      Thread.currentThread().setContextClassLoader(loader);
      Method main = loader.loadClass(args[1]).getMethod("main", String[].class);
      main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
    }
  }
}
