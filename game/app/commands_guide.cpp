// The tutorial in the harness (the game puts it into the level itself, GameWiring): the `state`
// command gains "guide": null while no tutorial overlay is up, else the step on screen, its words, its
// path, whether the overlay and the pointing finger are visible, whether a next button waits and
// how many times words have been laid out.
#include <string>

#include "ScriptRegistry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"

namespace {

std::string guideJson() {
  auto* guide = dynamic_cast<NewGuide*>(GameScene::getNewGuide());
  if (!guide) return "null";
  std::string text;
  if (guide->getWordBG() && guide->getWordBG()->isVisible() && guide->getWordLabel())
    text = guide->getWordLabel()->getString();
  std::string path = "[";
  for (const Coord& c : guide->getCurrentPath()) {
    if (path.size() > 1) path += ",";
    path += "[" + std::to_string(c.row) + "," + std::to_string(c.col) + "]";
  }
  path += "]";
  std::string second = guide->getSecondLabel() ? jsonQuote(guide->getSecondLabel()->getString()) : "null";
  const bool finger = guide->getFinger() && guide->getFinger()->isVisible();
  return "{\"step\":" + std::to_string(guide->getStep() - 1) + ",\"text\":" + jsonQuote(text) +
         ",\"path\":" + path + ",\"second\":" + second + ",\"next\":" + jsonBool(guide->getNextButton() != nullptr) +
         ",\"finger\":" + jsonBool(finger) + ",\"visible\":" + jsonBool(guide->isVisible()) +
         ",\"words\":" + std::to_string(guide->getWordsShownCount()) + "}";
}

const StateFieldRegistrar kGuideField("guide", guideJson);

}  // namespace
