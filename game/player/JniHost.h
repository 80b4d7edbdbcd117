// The phone's host: every call of the host call table becomes a static method call on the Java
// side, looked up by class path, name and exact signature at the moment of the call, and the
// host activity's two native callbacks are registered here and handed to the game's main thread.
// Built only where a JDK's jni.h is found (the game's shared library); the header itself needs none.
#pragma once
#include <string>
#include <vector>

#include "player/Host.h"

class JniHost : public Host {
 public:
  struct Options {
    /// The host activity class (slashes, as JNI names classes); its path is the application's
    /// choice, so it is a setting. The game-service class is always com/mossgig/GameJni.
    std::string activityClass;
  };

  /// The default activity class is HostBridge's.
  static Options defaultOptions();

  explicit JniHost(Options options);
  /// Callbacks that arrive after this are dropped (one log line each).
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  /// Keeps the activity and game-service classes for calls from any thread, and registers
  /// onNativePayCallback and onReceiveRewardCallback ("(ZI)V") as native methods of the activity
  /// class; false (one log line) when the class or its declarations are missing. Needs the VM
  /// (fz::jni::setVm) and must be called from a Java thread of the app, whose class loader knows
  /// the application's classes (a thread attached from native code sees only the system's).
  bool registerCallbacks();

  /// False when the class or the method is missing (one log line, nothing done, text empty).
  bool call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) override;

  const std::string& getClassPath(HostClass hostClass) const;
  const Options& getOptions() const { return mOptions; }

 private:
  Options mOptions;
  std::string mServiceClass;
};
