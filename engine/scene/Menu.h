// A menu: a full-screen layer whose children are MenuItems. It claims a touch only when the touch
// begins on an enabled, visible item (touches elsewhere go on to what lies below), swallows what it
// claims, and runs the item's callback when the finger is lifted over the item it went down on.
// Like a layer it sits at the screen's centre with its origin at the bottom-left corner.
#pragma once
#include <vector>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace fz {

class EventListenerTouchOneByOne;

class Menu : public Layer {
 public:
  static Menu* create();
  /// Null items are skipped (with a log line), so a missing picture does not lose the others.
  template <class... Items>
  static Menu* create(MenuItem* first, Items*... rest) {
    return createWithArray(std::vector<MenuItem*>{first, rest...});
  }
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  bool init() override;
  bool initWithArray(const std::vector<MenuItem*>& items);
  ~Menu() override;

  /// A disabled menu claims no touch (a held item is released without its callback).
  void setEnabled(bool enabled);
  bool isEnabled() const { return mEnabled; }

  /// Lines the items up through the menu's centre, padding apart (items keep their sizes).
  void alignItemsVertically(float padding = 5);
  void alignItemsHorizontally(float padding = 5);

  /// The item under a world point that a touch could press (enabled and visible), or nullptr.
  MenuItem* getItemForTouch(const Vec2& worldPoint) const;
  /// The item held down by the finger (nullptr when none).
  MenuItem* getSelectedItem() const { return mSelectedItem.get(); }

  void onEnter() override;
  void onExit() override;

 private:
  bool onTouchBegan(const Vec2& location);
  void onTouchMoved(const Vec2& location);
  void onTouchEnded(const Vec2& location, bool cancelled);

  RefPtr<EventListenerTouchOneByOne> mListener;
  RefPtr<MenuItem> mSelectedItem;
  bool mEnabled = true;
};

}  // namespace fz
