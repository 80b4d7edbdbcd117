// The JNI glue of a phone host: the virtual machine the library runs in, an environment for the
// calling thread (attached for the call when it is not a Java thread), static method calls looked
// up by class path, name and exact signature at the moment of the call (the class from those kept
// by keepClass, else found on the calling thread), and native methods registered on a class. Nothing here knows the game; failures are one log line and a status.
#pragma once
#include <jni.h>

#include <string>
#include <variant>
#include <vector>

namespace fz::jni {

/// The VM every call goes to (the library's JNI_OnLoad or its first native entry sets it).
void setVm(JavaVM* vm);
JavaVM* getVm();

/// The calling thread's JNIEnv for the lifetime of this object. A thread the VM does not know is
/// attached here and detached again at the end, so the thread is left as it was found.
class ScopedEnv {
 public:
  ScopedEnv();
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  /// nullptr when there is no VM or the thread cannot be attached.
  JNIEnv* get() const { return mEnv; }
  bool attachedHere() const { return mAttached; }

 private:
  JNIEnv* mEnv = nullptr;
  bool mAttached = false;
};

/// An argument: "I" int, "Z" boolean, "Ljava/lang/String;" text (UTF-8 on our side).
using Arg = std::variant<int, bool, std::string>;

enum class CallStatus {
  Done,       // the method ran (and returned normally)
  NoVm,       // no VM, or this thread could not be attached
  BadCall,    // the arguments do not fit the signature, or its return type is not supported
  NoClass,    // FindClass failed
  NoMethod,   // GetStaticMethodID failed
  Threw,      // the method threw; the exception was cleared
};

/// Calls a static method returning void ("...)V") or text ("...)Ljava/lang/String;"); `text`
/// receives a text result ("" for null or on any failure). Every local reference made for the
/// call is released before it returns and no Java exception is left pending. Anything but Done
/// is logged in one line.
CallStatus callStatic(const char* classPath, const char* name, const char* signature, const std::vector<Arg>& args,
                      std::string* text = nullptr);

/// Finds a class on the calling thread and keeps it (a global reference) for calls from every
/// thread: a thread the native code attached to the VM sees only the system's classes, so an
/// app's classes must be found once on one of the app's own threads (a native method's, or the
/// library's load). True when the class is kept; false (one log line) when it is not there.
bool keepClass(const char* classPath);
/// Lets go of every kept class (the game has ended).
void forgetClasses();

/// Registers native methods on a class; false (one log line, exception cleared) when the class
/// or one of the methods is not there.
bool registerNatives(const char* classPath, const JNINativeMethod* methods, int count);

/// Text between the VM and us: built from UTF-16 both ways, so NUL and characters beyond the
/// first plane survive (the VM's "modified UTF-8" functions would garble them). nullptr / "" on
/// failure, with any exception cleared.
jstring newString(JNIEnv* env, const std::string& utf8);
std::string toUtf8(JNIEnv* env, jstring s);

}  // namespace fz::jni
