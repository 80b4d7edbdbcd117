// What the game may ask of the application around it (purchases, adverts, videos, links, usage
// reports). HostBridge names every call through this interface; the desktop host, the recording
// host of the tests and a phone's JNI host each implement it.
#pragma once
#include <string>
#include <variant>
#include <vector>

/// The two host classes the game calls static methods on.
enum class HostClass { GameService, Activity };

/// One row of the host call table: class, method name and JNI-style signature.
struct HostMethod {
  HostClass hostClass;
  const char* name;
  const char* signature;
};

/// An argument of a host call: "I" int, "Z" boolean, "Ljava/lang/String;" text (UTF-8).
using HostValue = std::variant<int, bool, std::string>;

class Host {
 public:
  virtual ~Host() = default;
  /// Performs one call. textResult is non-null for methods that answer text ("()Ljava/lang/String;").
  /// False when the host cannot find the method: the game then goes on as if nothing was asked.
  virtual bool call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) = 0;
};
