/*
 * Builds the JSON text by appending to a single string, with no JSON library. Small helpers write
 * a quoted key and its value, and a value normally brings its own trailing comma. The last member
 * of an object therefore has to be written without one, and the order of the members is part of
 * the result.
 */
#include "board/model/StateJson.h"

namespace model {

namespace {

// The name goes out unescaped, so it must hold no quote, backslash or control character.
void key(std::string& out, const char* name) {
  out += '"';
  out += name;
  out += "\":";
}

void boolean(std::string& out, const char* name, bool v) {
  key(out, name);
  out += v ? "true" : "false";
  out += ',';
}

void integer(std::string& out, const char* name, int v, bool comma = true) {
  key(out, name);
  out += std::to_string(v);
  if (comma) out += ',';
}

}  // namespace

std::string toBoardJson(const BoardState& s) {
  std::string out;
  // Only a starting capacity that saves regrowth; a longer text still fits.
  out.reserve(20000);
  out += '{';
  integer(out, "rows", s.rows);
  integer(out, "cols", s.cols);
  key(out, "cells");
  out += '[';
  for (int r = 0; r < s.rows; ++r) {
    if (r) out += ',';
    out += '[';
    for (int c = 0; c < s.cols; ++c) {
      if (c) out += ',';
      const Cell& cell = s.cell(r, c);
      const Piece& p = s.piece(r, c);
      out += '{';
      key(out, "box");
      if (p.empty()) {
        out += "null,";
      } else {
        out += '{';
        integer(out, "type", p.type);
        integer(out, "effect", p.effect);
        // The last member of the piece drops its comma; the one after the brace separates box from
        // blank.
        integer(out, "bear", p.bear, false);
        out += "},";
      }
      boolean(out, "blank", cell.blank);
      boolean(out, "pass", cell.pass);
      boolean(out, "link", cell.canLink);
      boolean(out, "move", cell.canMove);
      boolean(out, "addBox", cell.canAddBox);
      integer(out, "syrup", cell.syrup);
      integer(out, "sugar", cell.sugar);
      boolean(out, "jam", cell.jam);
      boolean(out, "package", cell.package);
      boolean(out, "cowhide", cell.cowhide);
      boolean(out, "monster", cell.monster);
      boolean(out, "ice", cell.ice);
      key(out, "walls");
      out += '[';
      for (int k = 0; k < cell.wallCount; ++k) {
        if (k) out += ',';
        out += '{';
        integer(out, "dir", cell.walls[size_t(k)].dir);
        integer(out, "life", cell.walls[size_t(k)].life, false);
        out += '}';
      }
      out += "]}";
    }
    out += ']';
  }
  out += "]}";
  return out;
}

}  // namespace model
