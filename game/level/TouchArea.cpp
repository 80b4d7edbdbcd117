#include "level/TouchArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"

namespace touch_area {

namespace {

// A parent at next to no scale is in the middle of an entrance (a pop from nothing): its scale
// says nothing about the size it will have.
constexpr float kEntranceScale = 0.2f;

void growIn(fz::Button* button, float sx, float sy) {
  const fz::Size size = button->getContentSize();
  if (size.width <= 0 || size.height <= 0 || sx <= 0 || sy <= 0) return;
  const float needW = kMinSide / sx, needH = kMinSide / sy;
  if (size.width >= needW - 0.01f && size.height >= needH - 0.01f) return;
  const fz::Size grown(std::max(size.width, needW), std::max(size.height, needH));
  const fz::Vec2 margin((grown.width - size.width) / 2, (grown.height - size.height) / 2);
  // The anchor keeps its distance from the picture's middle, so the position still means what it
  // meant: the picture (drawn at the content's middle) does not move.
  const fz::Vec2 anchor = button->getAnchorPoint();
  button->setAnchorPoint(fz::Vec2((anchor.x * size.width + margin.x) / grown.width,
                                  (anchor.y * size.height + margin.y) / grown.height));
  button->setContentSize(grown);
  // What stands on the button (a count, a badge, a coin) was placed on the picture's corner.
  for (fz::Node* child : button->getChildren()) child->setPosition(child->getPosition() + margin);
  // The title is centred on the content when it is set: set it again to centre it anew.
  const std::string title = button->getTitleText();
  if (!title.empty()) button->setTitleText(title);
}

void growUnder(fz::Node* node, float sx, float sy) {
  if (std::fabs(node->getScaleX()) >= kEntranceScale) sx *= std::fabs(node->getScaleX());
  if (std::fabs(node->getScaleY()) >= kEntranceScale) sy *= std::fabs(node->getScaleY());
  if (auto* button = dynamic_cast<fz::Button*>(node)) growIn(button, sx, sy);
  for (fz::Node* child : node->getChildren()) growUnder(child, sx, sy);
}

}  // namespace

void grow(fz::Button* button, float drawnScale) {
  if (!button) return;
  if (drawnScale > 0) growIn(button, drawnScale, drawnScale);
  else growIn(button, std::fabs(button->getScaleX()), std::fabs(button->getScaleY()));
}

void growAll(fz::Node* root) {
  if (!root) return;
  if (auto* button = dynamic_cast<fz::Button*>(root)) grow(button);
  for (fz::Node* child : root->getChildren()) growUnder(child, 1, 1);
}

}  // namespace touch_area
