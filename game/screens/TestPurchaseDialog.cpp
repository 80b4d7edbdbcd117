/*
 * Puts a question about one purchase number on the screen and reports the player's choice through
 * a callback. open() builds the dialog through create() and initWith(), then hangs it on the
 * running scene. From there both buttons and the key handler end in answer(), which takes the
 * window away before calling back. When open() returns false the callback has been dropped
 * uncalled, so the caller must deal with the purchase itself.
 */
#include "screens/TestPurchaseDialog.h"

#include "engine/core/Director.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
// The shop's packs by purchase number, as its rows and its special offer show them.
struct PackText {
  const char* what;
  const char* price;
};
const PackText kPacks[5] = {{"100 coins", "$1.99"},
                            {"200 coins", "$3.99"},
                            {"500 coins", "$4.99"},
                            {"1000 coins", "$6.99"},
                            {"200 coins and 2 of each booster", "$6.99"}};
constexpr int kZOrder = BaseDialog::kDialogZOrder + 1000;  // over the shop that asked
constexpr float kButtonHeight = 80;

fz::Label* addText(fz::Node* parent, const std::string& text, float size, const fz::Vec2& at, float width) {
  fz::Label* label = fz::Label::createWithTTF(text, "w9_BG.TTF", size, fz::Size(width, 0), fz::TextHAlignment::Center);
  if (!label) return nullptr;
  label->setTextColor(fz::Color4B(110, 50, 160, 255));
  label->setPosition(at);
  parent->addChild(label, 2);
  return label;
}
}  // namespace

// The bound 5 here and in priceOfPack() is the length of kPacks and has to change with it: id 4
// gives the last row, while -1 and 5 give an empty string.
std::string TestPurchaseDialog::describePack(int id) { return id >= 0 && id < 5 ? kPacks[id].what : ""; }
std::string TestPurchaseDialog::priceOfPack(int id) { return id >= 0 && id < 5 ? kPacks[id].price : ""; }

TestPurchaseDialog* TestPurchaseDialog::create(int id, Answer answer) {
  auto* d = new TestPurchaseDialog();
  if (d->initWith(id, std::move(answer))) {
    d->autorelease();
    return d;
  }
  // autorelease() has not run on this path, so the object still belongs to this function and is
  // deleted directly.
  delete d;
  return nullptr;
}

bool TestPurchaseDialog::open(int id, Answer answer) {
  fz::Scene* scene = fz::Director::getInstance()->getRunningScene();
  if (!scene) return false;
  TestPurchaseDialog* d = create(id, std::move(answer));
  if (!d) return false;
  scene->addChild(d, kZOrder);
  return true;
}

bool TestPurchaseDialog::initWith(int id, Answer answer) {
  if (!BaseDialog::init()) return false;
  mAnswer = std::move(answer);
  enableKeyListener();
  fz::Size screen = fz::Director::getInstance()->getVisibleSize();
  mFrame = createSprite("target_frame2.png");
  if (!mFrame) {
    // Without the picture an empty sprite takes its place; its size is set by hand because the
    // layout below is computed from it.
    mFrame = fz::Sprite::create();
    mFrame->setContentSize(fz::Size(680, 500));
  }
  mFrame->setScale(0.9f);
  mFrame->setPosition(screen.width * 0.5f, screen.height * 0.5f);
  addChild(mFrame);
  fz::Size fs = mFrame->getContentSize();
  // Id 2 reads "500 coins for $4.99"; an id outside the table, such as 9, reads "Purchase 9" with
  // no price.
  std::string what = describePack(id).empty() ? "Purchase " + std::to_string(id) : describePack(id);
  std::string price = priceOfPack(id).empty() ? "" : " for " + priceOfPack(id);
  addText(mFrame, "Test purchase", 52, fz::Vec2(fs.width * 0.5f, fs.height - 80), fs.width - 80);
  addText(mFrame, what + price, 38, fz::Vec2(fs.width * 0.5f, fs.height - 175), fs.width - 80);
  addText(mFrame, "This build has no store:\nnothing is charged.", 30, fz::Vec2(fs.width * 0.5f, fs.height - 260),
          fs.width - 80);
  struct Choice {
    const char* picture;
    const char* word;
    float x;
    bool approve;
  };
  const Choice choices[2] = {{"wkShopGoldbtn.png", "Cancel", 0.3f, false}, {"coin_btn.png", "Buy", 0.7f, true}};
  for (const Choice& c : choices) {
    fz::Button* b = fz::Button::create(c.picture);
    if (!b) continue;
    b->setTitleFontName("w9_BG.TTF");
    b->setTitleFontSize(36);
    b->setTitleText(c.word);
    // The two pictures differ in size; both buttons stand the same height.
    if (b->getContentSize().height > 0) b->setScale(kButtonHeight / b->getContentSize().height);
    b->setPosition(fs.width * c.x, 95);
    // Copied out of the loop because c refers to an entry of a local array that is gone by the
    // time a button is clicked.
    bool approve = c.approve;
    // this-> is required: a plain answer would name the initWith() parameter, which hides the
    // method.
    b->addClickEventListener([this, approve](fz::Ref*) {
      playButtonSound();
      this->answer(approve);
    });
    mFrame->addChild(b, 3);
  }
  return true;
}

void TestPurchaseDialog::onKeyReleased(fz::KeyCode, fz::Event* event) {
  if (event) event->stopPropagation();  // the back key cancels this question only, not the shop below
  answer(false);
}

void TestPurchaseDialog::answer(bool approved) {
  // One answer only: a second press while the window goes answers nothing.
  if (!tryBeginClose()) return;
  // The callback moves to a local so that it can outlive the member, which is then cleared.
  Answer answer = std::move(mAnswer);
  mAnswer = nullptr;
  // Leaving the parent may drop the last reference, so this extra one keeps the dialog alive until
  // the callback has returned.
  retain();
  removeFromParent();
  if (answer) answer(approved);
  release();
}
