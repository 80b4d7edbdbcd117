/*
 * Asks whether to leave the game, as a dialog laid over the running scene. Opening reuses a dialog
 * already up in that scene; otherwise a new one builds its frame, two texts and two buttons. A
 * click on either button or a key release ends in the stay or the quit handler, and both go
 * through tryBeginClose before acting.
 */
#include "screens/QuitDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "player/HostBridge.h"

namespace {
constexpr float kButtonHeight = 90;
// Dark plum on the frame's near-white: well above 4.5:1.
const fz::Color4B kTextColour(88, 36, 128, 255);

fz::Label* addText(fz::Node* parent, const std::string& text, float size, const fz::Vec2& at, float width) {
  fz::Label* label = fz::Label::createWithTTF(text, "w9_BG.TTF", size, fz::Size(width, 0), fz::TextHAlignment::Center);
  if (!label) return nullptr;
  label->setTextColor(kTextColour);
  label->setPosition(at);
  parent->addChild(label, 2);
  return label;
}
}  // namespace

QuitDialog* QuitDialog::create() { return fz::createAuto<QuitDialog>(); }

bool QuitDialog::open() {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene) return false;
  // A dialog that is closing or belongs to another scene does not count, so a new one can open
  // beside it.
  for (BaseDialog* d : getOpenDialogs())
    if (dynamic_cast<QuitDialog*>(d) && d->getScene() == scene && !d->isClosing()) return true;
  QuitDialog* d = create();
  if (!d) return false;
  scene->addChild(d, kDialogZOrder);
  return true;
}

bool QuitDialog::init() {
  if (!BaseDialog::init()) return false;
  enableKeyListener();
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  mFrame = createSprite("target_frame2.png");
  // Without the picture an empty sprite of fixed size stands in, since the layout is worked out
  // from the frame: at 680 wide the buttons sit at x 204 and 476.
  if (!mFrame) {
    mFrame = fz::Sprite::create();
    mFrame->setContentSize(fz::Size(680, 500));
  }
  mFrame->setScale(0.9f);
  mFrame->setPosition(screen.width * 0.5f, screen.height * 0.5f);
  addChild(mFrame);
  fz::Size fs = mFrame->getContentSize();
  addText(mFrame, "Quit the game?", 56, fz::Vec2(fs.width * 0.5f, fs.height - 100), fs.width - 80);
  addText(mFrame, "Your progress is kept.", 36, fz::Vec2(fs.width * 0.5f, fs.height - 190), fs.width - 80);
  struct Choice {
    const char* picture;
    const char* word;
    float x;
    bool quit;
  };
  const Choice choices[2] = {{"coin_btn.png", "Stay", 0.3f, false}, {"wkShopGoldbtn.png", "Quit", 0.7f, true}};
  for (const Choice& c : choices) {
    fz::Button* b = fz::Button::create(c.picture);
    if (!b) continue;
    b->setTitleFontName("w9_BG.TTF");
    b->setTitleFontSize(40);
    b->setTitleText(c.word);
    // The two pictures differ in size; both buttons stand the same height.
    if (b->getContentSize().height > 0) b->setScale(kButtonHeight / b->getContentSize().height);
    b->setPosition(fs.width * c.x, 100);
    // Copied by value because the listener runs after the loop and the choices array are gone.
    const bool quit = c.quit;
    b->addClickEventListener([this, quit](fz::Ref*) {
      playButtonSound();
      if (quit) onQuitClicked();
      else onStayClicked();
    });
    mFrame->addChild(b, 3);
  }
  return true;
}

// The key code is ignored: whichever key release arrives here means stay, never quit.
void QuitDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();  // the title below would ask again
  onStayClicked();
}

void QuitDialog::onStayClicked() {
  if (!tryBeginClose()) return;
  removeFromParent();
}

void QuitDialog::onQuitClicked() {
  // If closing has already begun, the click is dropped and gameEnd is not called.
  if (!tryBeginClose()) return;
  HostBridge::gameEnd();
}
