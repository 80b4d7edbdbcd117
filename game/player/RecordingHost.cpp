/*
 * Keeps received calls in order until a test takes them, either all at once or one method's at a
 * time.
 */
#include "player/RecordingHost.h"

bool RecordingHost::call(const HostMethod& method, const std::vector<HostValue>& args, std::string* textResult) {
  // A method marked missing is left out of the record too.
  if (mMissingSet.count(method.name)) return false;
  mCallArr.push_back({method.name, args});
  if (textResult) *textResult = std::string(method.name) == "getExtraData" ? mExtraData : "";
  return true;
}

std::vector<RecordingHost::Call> RecordingHost::takeCalls() {
  std::vector<Call> out;
  out.swap(mCallArr);
  return out;
}

std::vector<RecordingHost::Call> RecordingHost::takeCalls(const std::string& method) {
  std::vector<Call> out, rest;
  // One pass splits the calls, so both lists keep their order.
  for (Call& c : mCallArr) (c.method == method ? out : rest).push_back(std::move(c));
  mCallArr.swap(rest);
  return out;
}
