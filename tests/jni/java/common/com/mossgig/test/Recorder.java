package com.mossgig.test;

import java.lang.reflect.Method;

/**
 * Prints each host call as one line: "call CLASS NAME DESCRIPTOR [ARGS] THREAD". The class and
 * the descriptor are read from the method that was really invoked (by reflection), so they show
 * which lookup the native side made.
 */
public final class Recorder {
  private Recorder() {}

  public static synchronized void record(Object... args) {
    StackWalker.StackFrame caller =
        StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE).walk(s -> s.skip(1).findFirst()).get();
    Class<?> cls = caller.getDeclaringClass();
    String name = caller.getMethodName();
    String descriptor = "?";
    for (Method m : cls.getDeclaredMethods()) {
      if (m.getName().equals(name)) descriptor = descriptor(m);
    }
    StringBuilder line = new StringBuilder("call ");
    line.append(cls.getName().replace('.', '/')).append(' ').append(name).append(' ').append(descriptor).append(" [");
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) line.append(',');
      if (args[i] instanceof String) line.append('"').append(escape((String) args[i])).append('"');
      else line.append(args[i]);
    }
    line.append("] ").append(Thread.currentThread().getName().replace(' ', '_'));
    System.out.println(line);
    System.out.flush();
  }

  /** A string's characters as \\uXXXX beyond printable ASCII, so the line shows exactly what arrived. */
  static String escape(String s) {
    StringBuilder out = new StringBuilder();
    for (char c : s.toCharArray()) {
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') out.append(c);
      else out.append(String.format("\\u%04x", (int) c));
    }
    return out.toString();
  }

  static String descriptor(Method m) {
    StringBuilder d = new StringBuilder("(");
    for (Class<?> p : m.getParameterTypes()) d.append(typeCode(p));
    return d.append(')').append(typeCode(m.getReturnType())).toString();
  }

  static String typeCode(Class<?> t) {
    if (t == int.class) return "I";
    if (t == boolean.class) return "Z";
    if (t == void.class) return "V";
    if (t.isArray()) return t.getName().replace('.', '/');
    if (t.isPrimitive()) return "?" + t.getName();
    return "L" + t.getName().replace('.', '/') + ";";
  }
}
