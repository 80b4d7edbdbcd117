// The four big clouds that close over the screen before a change of screen and open away from it
// after one (title and map alike). They are drawn above everything of the screen that runs them.
#pragma once

namespace fz {
class Node;
}

class CloudCurtain {
 public:
  static constexpr int kZOrder = 100000;
  /// From the centre +-(200, 150) to the four corners in 1 s after 0.5 s, then removed.
  static void runOpening(fz::Node* parent);
  /// From the four corners to the centre +-(200, 150) in 1 s after `delay`; the clouds stay.
  static void runClosing(fz::Node* parent, float delay);
};
