// One entry of a level's shown-elements list: an element type the board may draw at random and
// its relative weight among the entries of the list.
#pragma once

struct ShowElem {
  int type = 0;
  int weight = 0;
  ShowElem() = default;
  ShowElem(int t, int w) : type(t), weight(w) {}
  bool operator==(const ShowElem& o) const { return type == o.type && weight == o.weight; }
};
