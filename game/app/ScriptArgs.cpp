/*
 * Parses the words of script commands, reports malformed ones and plays taps as touches. Each
 * parser returns false and leaves its outputs unchanged on bad text. A tap queues its press and
 * release separately, with a frame of time after each.
 */
#include "ScriptArgs.h"

#include <cstdlib>

#include "ScriptRegistry.h"
#include "engine/core/Director.h"

namespace {
bool parseBounded(const std::string& text, long low, long high, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  out = int(v);
  return true;
}
}  // namespace

int ScriptArgs::refuse(ScriptContext& ctx, const std::string& message) {
  ctx.report(message);
  return kMalformed;
}

int ScriptArgs::usage(ScriptContext& ctx, const std::string& syntax) { return refuse(ctx, "usage: " + syntax); }

bool ScriptArgs::parseInt(const std::string& text, int& out) { return parseBounded(text, -1000000, 1000000, out); }

bool ScriptArgs::parseFullInt(const std::string& text, int& out) {
  // No int needs more than the 11 characters of "-2147483648"; longer text is refused outright.
  if (text.size() > 11) return false;
  // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit long.
  return parseBounded(text, -2147483647L - 1, 2147483647L, out);
}

bool ScriptArgs::parseCell(const std::string& text, int& row, int& col) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  int r = 0, c = 0;
  // Both halves are parsed before either output is written; "3,4" gives row 3, column 4, while
  // "3," is refused for its empty half.
  if (!parseInt(text.substr(0, comma), r) || !parseInt(text.substr(comma + 1), c)) return false;
  row = r;
  col = c;
  return true;
}

void ScriptArgs::tapAt(ScriptContext& ctx, const fz::Vec2& point) {
  fz::Director* d = fz::Director::getInstance();
  d->queueTouchBegan(point);
  ctx.advance(1.0f / 60);
  d->queueTouchEnded(point);
  ctx.advance(1.0f / 60);
}
