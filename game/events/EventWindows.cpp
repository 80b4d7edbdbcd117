/*
 * Registers one maker per window with FrontLinks; the lambdas turn the differing create() results
 * into the common node pointer and pass on a nullptr when a window cannot be built.
 */
#include "events/EventWindows.h"

#include "events/DayLoadLayer.h"
#include "events/PackageLayer.h"
#include "events/RateDiolog.h"
#include "events/Spring.h"
#include "screens/FrontLinks.h"

void EventWindows::install() {
  using W = FrontLinks::Window;
  FrontLinks::setWindowFactory(W::DailyReward, []() -> fz::Node* { return DayLoadLayer::create(); });
  FrontLinks::setWindowFactory(W::SpringEvent, []() -> fz::Node* { return Spring::create(); });
  FrontLinks::setWindowFactory(W::GiftPackage, []() -> fz::Node* { return PackageLayer::create(); });
  FrontLinks::setWindowFactory(W::RateDialog, []() -> fz::Node* { return RateDiolog::create(); });
}
