/*
 * Builds a board element from its type's picture and keeps the bear's number label and the special
 * icon in step with it. Both makers end in init, which gives up before setting any field when the
 * picture is missing. The random maker also keeps the count of peanuts on the board, which
 * eliminateBox lowers again when a peanut pops.
 */
#include "board/Box.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardListener.h"
#include "board/BoardSprite.h"
#include "board/KernelGame.h"
#include "board/model/BoardRules.h"
#include "engine/base/Log.h"
#include "engine/base/Random48.h"
#include "values/LevelData.h"
#include "engine/scene/Label.h"

namespace {

void setLabelText(fz::Label* label, const std::string& text) {
  if (label) label->setString(text);
}

}  // namespace

Box* Box::create(int row, int col, int type) { return fz::createAuto<Box>(row, col, type); }

bool Box::init(int row, int col, int type) {
  const std::string image = KernelGame::getImageNameByType(type);
  fz::SpriteFrame* frame = getBoardFrame(image);
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setResourceName(image);
  mBoxType = type;
  mBoxRow = row;
  mBoxCol = col;
  // Among siblings a higher type number draws over a lower one.
  setLocalZOrder(type);
  // The linked and landing squashes scale around this point, so the element's foot stays put.
  setAnchorPoint(fz::Vec2(0.5f, 0));
  if (KernelGame::isBearBoxType(type)) {
    // A bear whose font is missing keeps its number without showing it.
    fz::Label* label = fz::Label::createWithBMFont("bear_num.fnt", "");
    if (label) {
      // Measured from the picture's bottom left corner: a picture 80 wide puts the label at (60,
      // 10).
      label->setPosition(getContentSize().width - 20, 10);
      addChild(label);
      mBearLabel = label;
    }
  }
  return true;
}

Box* Box::randomCreate(int row, int col) {
  const LevelData* data = boardListener().levelRecord();
  if (!data) {
    fz::logDebug("Box::randomCreate(%d, %d): no current level record", row, col);
    return nullptr;
  }
  // The weighted pick and the peanut's one in five are the model's rules, drawn here from the
  // game's generator.
  std::vector<model::ShownElement> shown;
  for (const ShowElem& e : data->getShowElements()) shown.push_back(model::ShownElement{int16_t(e.type), e.weight});
  const long total = model::shownWeight(shown.data(), int(shown.size()));
  if (total <= 0) {
    // The catalogue refuses such a list; a record made elsewhere must not divide by zero here.
    fz::logDebug("Box::randomCreate(%d, %d): the shown elements have no weight", row, col);
    return nullptr;
  }
  // This draw is spent even when a peanut then takes its place; the peanut's own draw is made only
  // while the goals allow one.
  const int type = model::shownTypeFor(shown.data(), int(shown.size()), fz::Random48::below(total));
  const Goals* goals = boardListener().goals();
  if (goals && goals->mayAddPeanut(kPeanutType) && model::drawBringsPeanut(fz::Random48::lrand48())) {
    Box* peanut = create(row, col, kPeanutType);
    // Counted only once the peanut exists, so a missing picture leaves the count as it was.
    if (peanut) addPeanutsOnBoard(1);
    return peanut;
  }
  return create(row, col, type);
}

// Changes the text alone: refreshBearLabel(-2) shows 0 while mBearNum keeps its value for
// recoverBearLabel.
void Box::refreshBearLabel(int n) {
  if (!mBearLabel) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", std::max(n, 0));
  setLabelText(mBearLabel, text);
}

void Box::recoverBearLabel() { refreshBearLabel(mBearNum); }

std::string Box::getBearLabelText() const { return mBearLabel ? mBearLabel->getString() : ""; }

void Box::showSpecialIcon() {
  if (mSpecialIcon) mSpecialIcon->setVisible(true);
}

void Box::hideSpecialIcon() {
  if (mSpecialIcon) mSpecialIcon->setVisible(false);
}
