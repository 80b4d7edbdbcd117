/*
 * Calls static Java methods and registers natives from whichever thread asks. Everything starts
 * from the VM stored by setVm; ScopedEnv turns it into an environment for the current thread, and
 * without one the functions log and give up. findClass prefers the classes kept by keepClass, a
 * map shared between threads under a mutex. callStatic checks the arguments against the parsed
 * signature, converts them to jvalues and clears any exception before going on, since most JNI
 * functions may not be called while one is pending.
 */
#include "engine/backend/jni/JniCall.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Utf16.h"

namespace fz::jni {

namespace {

std::atomic<JavaVM*> sVm{nullptr};

// The parameter types of a signature ('I', 'Z', 'S' for java.lang.String) and its return type
// ('V' or 'S'); false for anything else, which this glue does not pass.
bool parseSignature(const std::string& sig, std::string& params, char& ret) {
  // For example, "(ILjava/lang/String;)V" gives params "IS" and ret 'V'.
  if (sig.empty() || sig[0] != '(') return false;
  static const std::string kString = "Ljava/lang/String;";
  size_t i = 1;
  params.clear();
  while (i < sig.size() && sig[i] != ')') {
    if (sig[i] == 'I' || sig[i] == 'Z') {
      params += sig[i++];
    } else if (sig.compare(i, kString.size(), kString) == 0) {
      params += 'S';
      i += kString.size();
    } else {
      return false;
    }
  }
  // The loop also ends when the text runs out, so this refuses a signature with no closing bracket
  // and keeps substr in range.
  if (i >= sig.size()) return false;
  const std::string tail = sig.substr(i + 1);
  if (tail == "V") ret = 'V';
  else if (tail == kString) ret = 'S';
  else return false;
  return true;
}

bool argFits(const Arg& a, char type) {
  switch (type) {
    case 'I': return std::holds_alternative<int>(a);
    case 'Z': return std::holds_alternative<bool>(a);
    // parseSignature yields only I, Z and S, so the default case is S.
    default: return std::holds_alternative<std::string>(a);
  }
}

// Clears a pending exception without printing its stack trace (the log line says what failed).
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// The classes keepClass found, by class path: global references, valid on every thread.
std::mutex sKeptMutex;
std::map<std::string, jclass>& kept() {
  static std::map<std::string, jclass> classes;
  return classes;
}

jclass keptClass(const char* classPath) {
  std::lock_guard<std::mutex> lock(sKeptMutex);
  auto it = kept().find(classPath);
  return it == kept().end() ? nullptr : it->second;
}

// The class as a local reference of the current frame: a kept one, else found on this thread.
jclass findClass(JNIEnv* env, const char* classPath) {
  // Both paths return a local reference, so the caller can release the result the same way without
  // touching the kept global one.
  if (jclass cls = keptClass(classPath)) return static_cast<jclass>(env->NewLocalRef(cls));
  jclass cls = env->FindClass(classPath);
  if (!cls) clearException(env);
  return cls;
}

}  // namespace

void setVm(JavaVM* vm) { sVm.store(vm); }

bool keepClass(const char* classPath) {
  if (keptClass(classPath)) return true;
  ScopedEnv scoped;
  JNIEnv* env = scoped.get();
  if (!env) {
    logDebug("jni: no Java VM, class %s not kept", classPath);
    return false;
  }
  jclass local = env->FindClass(classPath);
  if (!local) {
    clearException(env);
    logDebug("jni: no class %s to keep", classPath);
    return false;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!global) {
    clearException(env);
    return false;
  }
  std::lock_guard<std::mutex> lock(sKeptMutex);
  // The mutex is not held during the lookup above, so two threads can get here with the same
  // class. emplace leaves the first entry in place, and the later reference is the one to delete.
  auto [it, added] = kept().emplace(classPath, global);
  if (!added) env->DeleteGlobalRef(global);  // another thread kept it meanwhile
  return true;
}

void forgetClasses() {
  std::map<std::string, jclass> classes;
  {
    std::lock_guard<std::mutex> lock(sKeptMutex);
    // Taking the whole map under the lock leaves the JNI calls below outside it, and a second call
    // finds nothing to release.
    classes.swap(kept());
  }
  if (classes.empty()) return;
  ScopedEnv scoped;
  if (JNIEnv* env = scoped.get())
    for (auto& entry : classes) env->DeleteGlobalRef(entry.second);
}
JavaVM* getVm() { return sVm.load(); }

ScopedEnv::ScopedEnv() {
  JavaVM* vm = getVm();
  if (!vm) return;
  void* env = nullptr;
  jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (rc == JNI_OK) {
    mEnv = static_cast<JNIEnv*>(env);
    // mAttached stays false here, so a Java thread, or a ScopedEnv nested inside another, is not
    // detached by this object's destructor.
    return;
  }
  // Only a detached thread is worth attaching; any other result leaves mEnv null.
  if (rc != JNI_EDETACHED) return;
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("fizzlemoor-native"), nullptr};
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args) == JNI_OK) {
    mEnv = attached;
    mAttached = true;
  }
}

ScopedEnv::~ScopedEnv() {
  if (mAttached) getVm()->DetachCurrentThread();
}

jstring newString(JNIEnv* env, const std::string& utf8) {
  const std::u16string u = utf8ToUtf16(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  // The length counts UTF-16 units, so a character beyond the first plane counts as two.
  jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
  if (!s) clearException(env);
  return s;
}

std::string toUtf8(JNIEnv* env, jstring s) {
  if (!s) return "";
  const jsize n = env->GetStringLength(s);
  std::u16string u(size_t(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
  if (clearException(env)) return "";
  return utf16ToUtf8(u);
}

// The arguments are checked before an environment is sought, so a bad call is reported as BadCall
// even with no VM. Once the local frame is pushed there is no early return: a failure only changes
// status, and the later steps are skipped until the frame is popped.
CallStatus callStatic(const char* classPath, const char* name, const char* signature, const std::vector<Arg>& args,
                      std::string* text) {
  if (text) text->clear();
  std::string params;
  char ret = 0;
  // A signature that returns text is refused when the caller gave no place to put it.
  bool fits = parseSignature(signature, params, ret) && params.size() == args.size() && (ret == 'V' || text);
  // The sizes were compared first, and fits stops the loop, so params[i] stays in range.
  for (size_t i = 0; fits && i < args.size(); ++i) fits = argFits(args[i], params[i]);
  if (!fits) {
    logDebug("jni: %s.%s%s cannot be called with these arguments", classPath, name, signature);
    return CallStatus::BadCall;
  }
  ScopedEnv scoped;
  JNIEnv* env = scoped.get();
  if (!env) {
    logDebug("jni: no Java VM for %s.%s, call skipped", classPath, name);
    return CallStatus::NoVm;
  }
  // One local frame holds the class, the strings and the result: popping it releases them all.
  if (env->PushLocalFrame(jint(args.size()) + 4) != 0) {
    clearException(env);
    logDebug("jni: no room for local references, %s.%s skipped", classPath, name);
    return CallStatus::NoVm;
  }
  CallStatus status = CallStatus::Done;
  jclass cls = findClass(env, classPath);
  jmethodID method = nullptr;
  if (!cls) {
    status = CallStatus::NoClass;
    logDebug("jni: no class %s, %s%s skipped", classPath, name, signature);
  } else if (!(method = env->GetStaticMethodID(cls, name, signature))) {
    clearException(env);
    status = CallStatus::NoMethod;
    logDebug("jni: no static method %s%s on %s, call skipped", name, signature, classPath);
  }
  if (status == CallStatus::Done) {
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size() && status == CallStatus::Done; ++i) {
      if (const int* v = std::get_if<int>(&args[i])) {
        values[i].i = jint(*v);
      } else if (const bool* b = std::get_if<bool>(&args[i])) {
        values[i].z = *b ? JNI_TRUE : JNI_FALSE;
      } else if (!(values[i].l = newString(env, std::get<std::string>(args[i])))) {
        // Threw also covers this case, where the Java method itself was not reached.
        status = CallStatus::Threw;
        logDebug("jni: could not make a string for %s.%s, call skipped", classPath, name);
      }
    }
    if (status == CallStatus::Done) {
      if (ret == 'V') {
        env->CallStaticVoidMethodA(cls, method, values.data());
        if (clearException(env)) status = CallStatus::Threw;
      } else {
        jobject result = env->CallStaticObjectMethodA(cls, method, values.data());
        // The exception is checked before the result is used, because toUtf8 makes further JNI
        // calls. The text is copied out here, while the local frame still holds the string.
        if (clearException(env)) status = CallStatus::Threw;
        else if (text) *text = toUtf8(env, static_cast<jstring>(result));
      }
      if (status == CallStatus::Threw) logDebug("jni: %s.%s%s threw, exception cleared", classPath, name, signature);
    }
  }
  env->PopLocalFrame(nullptr);
  if (status != CallStatus::Done && text) text->clear();
  return status;
}

bool registerNatives(const char* classPath, const JNINativeMethod* methods, int count) {
  ScopedEnv scoped;
  JNIEnv* env = scoped.get();
  if (!env) {
    logDebug("jni: no Java VM, natives of %s not registered", classPath);
    return false;
  }
  jclass cls = findClass(env, classPath);
  if (!cls) {
    logDebug("jni: no class %s, its natives are not registered", classPath);
    return false;
  }
  bool ok = env->RegisterNatives(cls, methods, count) == JNI_OK;
  if (!ok) {
    clearException(env);
    logDebug("jni: %s does not declare the natives asked for, none registered", classPath);
  }
  // No local frame is pushed in this function, so the class reference is released by hand.
  env->DeleteLocalRef(cls);
  return ok;
}

}  // namespace fz::jni
