/*
 * Turns touches into presses of menu items and lays the items out in a column or row.
 * Initialisation adds the items and builds a touch listener, which is registered when the menu
 * enters the screen. A touch that begins on an item stores it in mSelectedItem; moves switch its
 * pressed look, and the end clears it and may activate it. Each of these steps finds its item
 * through getItemForTouch.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ClippingRectNode.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace fz {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* m = new Menu();
  if (!m->initWithArray(items)) {
    delete m;
    return nullptr;
  }
  m->autorelease();
  return m;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  Size visible = Director::getInstance()->getVisibleSize();
  setPosition(visible.width / 2, visible.height / 2);
  setCascadeColorEnabled(true);
  int z = 0;
  for (MenuItem* item : items) {
    if (!item) {
      logDebug("Menu: null item skipped");
      continue;
    }
    // Later items get a higher z and so lie over earlier ones, for drawing and for touches; a
    // skipped null uses up no z.
    addChild(item, z++);
  }
  mListener = EventListenerTouchOneByOne::create();
  mListener->setSwallowTouches(true);
  // The handlers capture a bare this, which is why the destructor removes the listener.
  mListener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t->getLocation()); };
  mListener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t->getLocation()); };
  mListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t->getLocation(), false); };
  mListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t->getLocation(), true); };
  return true;
}

Menu::~Menu() {
  // mListener is still null when Layer::init failed and createWithArray deletes the menu.
  if (mListener) Director::getInstance()->getEventDispatcher()->removeEventListener(mListener.get());
}

void Menu::onEnter() {
  // The check prevents a second registration when the menu enters again.
  if (!mListener->isRegistered())
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(), this);
  Node::onEnter();
}

void Menu::onExit() {
  // A menu leaving the screen mid-press must not keep the item looking pressed.
  if (mSelectedItem) {
    mSelectedItem->unselected();
    mSelectedItem.reset();
  }
  Node::onExit();
}

void Menu::setEnabled(bool enabled) {
  mEnabled = enabled;
  if (!enabled && mSelectedItem) {
    mSelectedItem->unselected();
    mSelectedItem.reset();
  }
}

MenuItem* Menu::getItemForTouch(const Vec2& worldPoint) const {
  // A hidden ancestor hides the menu too, so the whole parent chain must be visible.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return nullptr;
  if (!ClippingRectNode::isPointVisibleThroughClippers(this, worldPoint)) return nullptr;
  // Topmost first: the last child in drawing order is drawn over the others.
  std::vector<Node*> children = mChildArr;
  // Sorts a copy, so the child list itself keeps its order; order of arrival settles equal z
  // values.
  std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
  });
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // Skipped children do not block the touch: an enabled item under a disabled one can still be
    // hit.
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const Size& s = item->getContentSize();
    if (s.width <= 0 || s.height <= 0) continue;
    // Testing in the item's own space takes its scale and rotation into account.
    Vec2 p = item->convertToNodeSpace(worldPoint);
    if (Rect(0, 0, s.width, s.height).containsPoint(p)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(const Vec2& location) {
  // While one item is held, a second touch is refused.
  if (!mEnabled || mSelectedItem) return false;
  MenuItem* item = getItemForTouch(location);
  if (!item) return false;
  mSelectedItem = item;
  item->selected();
  return true;
}

void Menu::onTouchMoved(const Vec2& location) {
  if (!mSelectedItem) return;
  // Only the item the finger went down on can fire; sliding off shows it released.
  bool over = getItemForTouch(location) == mSelectedItem.get();
  if (over && !mSelectedItem->isSelected()) mSelectedItem->selected();
  if (!over && mSelectedItem->isSelected()) mSelectedItem->unselected();
}

void Menu::onTouchEnded(const Vec2& location, bool cancelled) {
  RefPtr<MenuItem> item = mSelectedItem;
  mSelectedItem.reset();
  if (!item) return;
  // The callback may drop the last other reference to the menu. The hit test runs before
  // unselected(), so a label enlarged while pressed is tested at the size the user sees.
  RefPtr<Menu> keep(this);
  bool over = !cancelled && mEnabled && getItemForTouch(location) == item.get();
  item->unselected();
  if (over) item->activate();
}

void Menu::alignItemsVertically(float padding) {
  // Starting at -padding cancels the extra gap after the last item. Heights 40 and 20 with padding
  // 5 total 65, so the centres land at 12.5 and -22.5. This relies on the items' centred anchor.
  float height = -padding;
  for (Node* c : mChildArr) height += c->getContentSize().height * c->getScaleY() + padding;
  float y = height / 2;
  for (Node* c : mChildArr) {
    float h = c->getContentSize().height * c->getScaleY();
    c->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  // Same scheme from the left: widths 30 and 50 with padding 10 total 90, which puts the centres
  // at -30 and 20.
  float width = -padding;
  for (Node* c : mChildArr) width += c->getContentSize().width * c->getScaleX() + padding;
  float x = -width / 2;
  for (Node* c : mChildArr) {
    float w = c->getContentSize().width * c->getScaleX();
    c->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

}  // namespace fz
