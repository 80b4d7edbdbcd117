// One goal of a level: the element type to collect (or cover to clear) and how many.
#pragma once

struct Target {
  int type = 0;
  int count = 0;
  Target() = default;
  Target(int t, int c) : type(t), count(c) {}
  bool operator==(const Target& o) const { return type == o.type && count == o.count; }
};
