// The items a Menu holds: a tappable node with a callback and a selected (finger down) and a
// disabled state. MenuItemSprite shows one of three nodes by state; MenuItemImage makes them from
// image files or sheet frames; MenuItemLabel is a text that grows while held.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace fz {

class Label;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref*)>;
  static MenuItem* create(Callback callback = {});
  bool init() override;
  bool initWithCallback(Callback callback);

  /// Runs the callback (the menu calls it on release over the item that was pressed).
  virtual void activate();
  virtual void selected() { mSelected = true; }
  virtual void unselected() { mSelected = false; }
  bool isSelected() const { return mSelected; }
  virtual void setEnabled(bool enabled) { mEnabled = enabled; }
  bool isEnabled() const { return mEnabled; }
  void setCallback(Callback callback) { mCallback = std::move(callback); }
  /// The item's rectangle in its parent's space.
  Rect rect() const { return getBoundingBox(); }
  /// The picture of the normal state ("" for items without one); scripts find items by it.
  virtual std::string getNormalImageName() const { return ""; }

 protected:
  Callback mCallback;
  bool mSelected = false;
  bool mEnabled = true;
};

class MenuItemSprite : public MenuItem {
 public:
  /// Any of the nodes may be null; a missing selected or disabled node falls back to the normal.
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = {});
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
  }
  bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return mNormal; }
  Node* getSelectedImage() const { return mSelectedImage; }
  Node* getDisabledImage() const { return mDisabled; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  /// The resource name of the normal sprite, or the name the item was asked to show.
  std::string getNormalImageName() const override;
  void setNormalImageName(const std::string& name) { mNormalImageName = name; }

 protected:
  void replaceImage(Node*& slot, Node* image, int tag);
  void updateImagesVisibility();

  Node* mNormal = nullptr;  // children of the item
  Node* mSelectedImage = nullptr;
  Node* mDisabled = nullptr;
  std::string mNormalImageName;
};

class MenuItemImage : public MenuItemSprite {
 public:
  /// From image files. A missing picture is logged; the item still exists (size zero when the
  /// normal picture is the one missing), so screens carry on.
  static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = {});
  static MenuItemImage* create(const std::string& normal, const std::string& selected,
                               const std::string& disabled, Callback callback);
  /// The same from frames of loaded sprite sheets.
  static MenuItemImage* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                  const std::string& disabled = "", Callback callback = {});
  bool initWithNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                     bool frames, Callback callback);
};

class MenuItemLabel : public MenuItem {
 public:
  /// Held, the label grows by 1.2; disabled, it turns grey.
  static MenuItemLabel* create(Label* label, Callback callback = {});
  bool initWithLabel(Label* label, Callback callback);
  Label* getLabel() const { return mLabel; }
  void setString(const std::string& text);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  Label* mLabel = nullptr;  // child
  Color3B mColorBackup;
  float mOriginalScale = 1;
};

}  // namespace fz
