#include "player/JniHost.h"

#include <atomic>

#include "engine/backend/jni/JniCall.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "player/HostBridge.h"

namespace {

// The callbacks reach the game only while a JniHost is alive; one arriving late is dropped.
std::atomic<int> sLiveHosts{0};

// Whatever thread the host calls back on (its store's or its video player's), the grant runs on
// the game's main thread when the engine next drains its queue: it changes the profile and the
// scene, which only that thread may touch. Even a callback made on the main thread from inside
// doBilling waits for the queue, so the grant never runs in the middle of the call that asked.
void deliver(const char* what, bool success, int value, void (*apply)(bool, int)) {
  if (sLiveHosts.load() <= 0) {
    fz::logDebug("host: %s(%s, %d) arrived with no game running, dropped", what, success ? "true" : "false", value);
    return;
  }
  fz::MainQueue::getInstance().post([what, success, value, apply] {
    if (sLiveHosts.load() <= 0) return;
    fz::logDebug("host: %s(%s, %d) from the host", what, success ? "true" : "false", value);
    apply(success, value);
  });
}

void JNICALL onNativePayCallback(JNIEnv*, jobject, jboolean success, jint id) {
  deliver("onNativePayCallback", success == JNI_TRUE, int(id), &HostBridge::onNativePayCallback);
}

void JNICALL onReceiveRewardCallback(JNIEnv*, jobject, jboolean success, jint value) {
  deliver("onReceiveRewardCallback", success == JNI_TRUE, int(value), &HostBridge::onReceiveRewardCallback);
}

fz::jni::Arg toArg(const HostValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return std::get<std::string>(v);
}

}  // namespace

JniHost::Options JniHost::defaultOptions() {
  Options o;
  o.activityClass = HostBridge::getClassPath(HostClass::Activity);
  return o;
}

JniHost::JniHost(Options options)
    : mOptions(std::move(options)), mServiceClass(HostBridge::getClassPath(HostClass::GameService)) {
  if (mOptions.activityClass.empty()) mOptions.activityClass = HostBridge::getClassPath(HostClass::Activity);
  ++sLiveHosts;
}

JniHost::~JniHost() {
  --sLiveHosts;
  fz::jni::forgetClasses();
}

const std::string& JniHost::getClassPath(HostClass hostClass) const {
  return hostClass == HostClass::GameService ? mServiceClass : mOptions.activityClass;
}

bool JniHost::registerCallbacks() {
  // Called on the app's own thread (the start native): the host's classes are found here once and
  // kept, so that calls from the game's other threads, which the VM knows only by attaching them
  // and which see only the system's classes, still reach them.
  fz::jni::keepClass(mOptions.activityClass.c_str());
  fz::jni::keepClass(mServiceClass.c_str());
  // The activity may declare them static or not: a native's second argument is its class or its
  // object, and neither is used.
  static const JNINativeMethod kNatives[] = {
      {const_cast<char*>("onNativePayCallback"), const_cast<char*>("(ZI)V"),
       reinterpret_cast<void*>(&onNativePayCallback)},
      {const_cast<char*>("onReceiveRewardCallback"), const_cast<char*>("(ZI)V"),
       reinterpret_cast<void*>(&onReceiveRewardCallback)},
  };
  return fz::jni::registerNatives(mOptions.activityClass.c_str(), kNatives, 2);
}

bool JniHost::call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) {
  std::vector<fz::jni::Arg> jargs;
  jargs.reserve(args.size());
  for (const HostValue& v : args) jargs.push_back(toArg(v));
  const fz::jni::CallStatus status =
      fz::jni::callStatic(getClassPath(method.hostClass).c_str(), method.name, method.signature, jargs, textResult);
  // A method that threw still ran; only a failed lookup (or no VM) counts as a missing method.
  return status == fz::jni::CallStatus::Done || status == fz::jni::CallStatus::Threw;
}
