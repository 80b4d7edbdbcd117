/*
 * Gives the title its way into the daily puzzle and puts the result panel on screen when that game
 * ends. A press on the button starts today's run through DailyRun. DailyRun::played calls
 * showResultWhenOver once it has a result code, and after a delay that builds the panel from the
 * live run. Nothing is kept here between calls: the panel is recognised by its node name on the
 * scene.
 */
#include "daily/DailyButton.h"

#include <string>

#include "daily/DailyRun.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "level/BaseDialog.h"

namespace {

constexpr float kPanelWidth = 640;
constexpr float kPanelHeight = 210;
// Above every dialog of the level scene: the panel is what the day's game ends with.
constexpr int kZPanel = 70000;
// The last moves' cascade plays out before the result shows.
constexpr float kShowDelay = 3.0f;
const char* kPanelName = "daily-result";
const char* kFont = "w9_BG.TTF";

fz::Label* addLine(fz::Node* panel, const std::string& text, float size, float y, float width) {
  fz::Label* label = fz::Label::createWithTTF(text, kFont, size, fz::Size(width, 0), fz::TextHAlignment::Center);
  if (!label) return nullptr;
  label->setTextColor(fz::Color4B(255, 255, 255, 255));
  label->enableOutline(fz::Color4B(60, 30, 90, 255), 2);
  label->setAnchorPoint(fz::Vec2(0.5f, 0.5f));
  label->setPosition(kPanelWidth * 0.5f, y);
  panel->addChild(label, 1);
  return label;
}

}  // namespace

namespace DailyButton {

fz::Button* create() {
  fz::Button* b = fz::Button::create("btn_daily.png");
  if (!b) return nullptr;
  b->addClickEventListener([](fz::Ref*) {
    BaseDialog::playButtonSound();
    std::string error;
    if (!DailyRun::startToday(&error)) fz::logDebug("daily: today's puzzle cannot open: %s", error.c_str());
  });
  return b;
}

fz::Node* createResultPanel() {
  DailyRun* run = DailyRun::getLive();
  // The code stays empty until the game is over, and also when none could be written, so either
  // case gives no panel.
  if (!run || run->code().empty()) return nullptr;
  fz::LayerColor* panel = fz::LayerColor::create(fz::Color4B(74, 31, 122, 225), kPanelWidth, kPanelHeight);
  if (!panel) return nullptr;
  panel->setName(kPanelName);
  const std::string stars = std::to_string(run->stars()) + (run->stars() == 1 ? " star" : " stars");
  // Reads "Won: 2 stars, 14 of 20 moves" or "Lost after 20 of 20 moves"; the total is the opening
  // board's move count, not what is left.
  const std::string verdict = (run->isWon() ? "Won: " + stars + ", " : "Lost after ") + std::to_string(run->linksPlayed()) +
                              " of " + std::to_string(run->movesGiven()) + " moves";
  addLine(panel, "Daily puzzle " + codes::formatDate(run->pick().day), 30, kPanelHeight - 30, kPanelWidth - 40);
  addLine(panel, verdict, 24, kPanelHeight - 66, kPanelWidth - 40);
  addLine(panel, std::string(run->isPractice() ? "Practice" : "First try") + " - result code:", 22, kPanelHeight - 98,
          kPanelWidth - 40);
  // Narrower than the other lines to clear the close button: 530 wide around x 320 ends at 585,
  // and the button's centre is at 606.
  addLine(panel, run->code(), 20, 52, kPanelWidth - 110);
  if (fz::Button* close = fz::Button::create("ok.png")) {
    close->setPosition(kPanelWidth - 34, 34);
    close->addClickEventListener([panel](fz::Ref*) {
      BaseDialog::playButtonSound();
      panel->removeFromParent();
    });
    panel->addChild(close, 2);
  }
  return panel;
}

void showResultWhenOver() {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene) return;
  scene->scheduleOnce(
      [scene](float) {
        // Both conditions are tested when the delay ends, not when it is set: a panel already on
        // the scene blocks a second one, and a daily game left in the meantime yields none.
        if (scene->getChildByName(kPanelName)) return;
        fz::Node* panel = createResultPanel();
        if (!panel) return;
        const fz::Size size = fz::Director::getInstance()->getVisibleSize();
        // Below the level's end windows, over the booster bar that has no use any more.
        panel->setPosition((size.width - kPanelWidth) * 0.5f, 10);
        scene->addChild(panel, kZPanel);
      },
      kShowDelay, "daily-result");
}

}  // namespace DailyButton
