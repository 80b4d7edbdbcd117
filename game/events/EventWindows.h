// Hands the level map the windows of this subsystem: the daily reward, the Spring event, the gift
// package and the rating prompt. The map opens them through its FrontLinks doors; install() puts
// the makers behind those doors (once at start-up; tests call it again after clearing them).
#pragma once

class EventWindows {
 public:
  static void install();
};
