// What the harness commands share for reading their arguments and acting as a finger: whole
// numbers, "R,C" cells, the message for a malformed line, and a tap. One reading of "5" or "2,3"
// for every command, so a script means the same thing whichever subsystem's command it calls.
#pragma once
#include <string>

#include "engine/base/Geometry.h"

class ScriptContext;

class ScriptArgs {
 public:
  /// The exit code of a malformed line (the run stops with it).
  static constexpr int kMalformed = 2;

  /// Reports `message` for the current line and answers kMalformed.
  static int refuse(ScriptContext& ctx, const std::string& message);
  /// refuse() with "usage: " before `syntax` ("level N").
  static int usage(ScriptContext& ctx, const std::string& syntax);

  /// A whole decimal number from -1000000 to 1000000 (levels, counts, ids, cells); "", "5x" and
  /// "1e3" are refused and leave `out` unchanged.
  static bool parseInt(const std::string& text, int& out);
  /// A whole decimal number anywhere in int range (stored values); same refusals as parseInt.
  static bool parseFullInt(const std::string& text, int& out);
  /// "R,C": a row and a column, each as parseInt reads it.
  static bool parseCell(const std::string& text, int& row, int& col);

  /// A finger down and up at a design point, with a frame after each.
  static void tapAt(ScriptContext& ctx, const fz::Vec2& point);
};
