// A host for tests: it records every call with its arguments and answers nothing by itself; the
// test delivers the callbacks. Methods can be marked missing to act out a failed lookup.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "player/Host.h"

class RecordingHost : public Host {
 public:
  struct Call {
    std::string method;
    std::vector<HostValue> args;
  };

  bool call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) override;

  /// The calls received since the last take.
  std::vector<Call> takeCalls();
  /// Only the calls of one method since the last take of them (other calls stay recorded).
  std::vector<Call> takeCalls(const std::string& method);
  void setExtraData(std::string text) { mExtraData = std::move(text); }
  /// A missing method answers false, as a host without it would.
  void setMissing(const std::string& method) { mMissingSet.insert(method); }

 private:
  std::vector<Call> mCallArr;
  std::string mExtraData;
  std::set<std::string> mMissingSet;
};
