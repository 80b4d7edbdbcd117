// Script commands and state of the event windows. `exchange TAG` presses a Spring exchange box
// (101-105) as a finger would; the boxes share pictures, so `press` cannot tell them apart. The
// `state` command gains "spring" (plays left, banked and best jam, event mode, the next board and,
// while the event screen is open, its open boxes and whether an opening plays), "dayLoad" (the
// open daily reward window: day, taken, marked days) and "package" (the open gift package: items
// with counts and the bubble's title). The event windows are also handed to the level map here,
// at program start, through its FrontLinks doors.
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "events/DayLoadLayer.h"
#include "events/EventKeys.h"
#include "events/PackageLayer.h"
#include "events/Spring.h"
#include "events/SpringEvent.h"
#include "events/SpringExchange.h"

namespace {

using Args = std::vector<std::string>;

std::string intList(const std::vector<int>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

const ScriptCommandRegistrar kExchange("exchange", [](ScriptContext& ctx, const Args& a) {
  int tag = 0;
  if (a.size() != 2 || !ScriptArgs::parseInt(a[1], tag) || !SpringExchange::getBox(tag)) {
    ctx.report("usage: exchange TAG (101-105)");
    return 2;
  }
  SpringExchange* exchange = Spring::mRanking ? Spring::mRanking->getExchange() : nullptr;
  fz::Button* box = exchange ? exchange->getBoxButton(tag) : nullptr;
  if (!box || !box->isTouchable()) {
    ctx.report("exchange: box " + a[1] + " is not open on screen");
    return 2;
  }
  fz::Size s = box->getContentSize();
  ScriptArgs::tapAt(ctx, box->convertToWorldSpace(fz::Vec2(s.width * 0.5f, s.height * 0.5f)));
  return 0;
});

const StateFieldRegistrar kSpringField("spring", [] {
  std::string out = "{\"plays\":" + std::to_string(SpringEvent::getPlaysLeft()) +
                    ",\"jam\":" + std::to_string(SpringEvent::getBankedJam()) +
                    ",\"best\":" + std::to_string(SpringEvent::getBestJam()) +
                    ",\"eventMode\":" + jsonBool(SpringEvent::isEventMode()) +
                    ",\"mapNumber\":" + std::to_string(EventKeys::getInt("SpringMapNumber", 1));
  SpringExchange* exchange = Spring::mRanking ? Spring::mRanking->getExchange() : nullptr;
  if (exchange) {
    std::vector<int> open;
    for (int tag = SpringExchange::kFirstTag; tag < SpringExchange::kFirstTag + SpringExchange::kBoxes; ++tag)
      if (exchange->isBoxOpen(tag)) open.push_back(tag);
    out += ",\"openBoxes\":" + intList(open) + ",\"opening\":" + jsonBool(exchange->isOpening());
  }
  return out + "}";
});

const StateFieldRegistrar kDayLoadField("dayLoad", [] {
  DayLoadLayer* layer = DayLoadLayer::myDayLoad;
  if (!layer) return std::string("null");
  std::vector<int> marked;
  for (int day = 1; day <= DayLoadLayer::kDays; ++day)
    if (layer->isDayMarked(day)) marked.push_back(day);
  fz::Button* receive = layer->getReceiveButton();
  return "{\"day\":" + std::to_string(layer->getToday()) +
         ",\"taken\":" + jsonBool(EventKeys::getBool("AlreadyReceiveReward", false)) +
         ",\"marked\":" + intList(marked) + ",\"canReceive\":" + jsonBool(receive && receive->isTouchable()) + "}";
});

const StateFieldRegistrar kPackageField("package", [] {
  PackageLayer* layer = nullptr;
  if (fz::Scene* scene = fz::Director::getInstance()->getRunningScene()) {
    scene->walkInDrawOrder([&](fz::Node* n) {
      if (auto* p = dynamic_cast<PackageLayer*>(n)) layer = p;
    });
  }
  if (!layer) return std::string("null");
  std::string items = "[";
  for (size_t i = 0; i < layer->getItemIdArr().size(); ++i) {
    items += (i ? ",[" : "[") + std::to_string(layer->getItemIdArr()[i]) + "," +
             std::to_string(layer->getItemCountArr()[i]) + "]";
  }
  items += "]";
  std::string bubble = layer->getBubble() ? jsonQuote(layer->getBubbleTitle()) : std::string("null");
  return "{\"items\":" + items + ",\"bubble\":" + bubble + "}";
});

}  // namespace
