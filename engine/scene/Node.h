// The node tree: everything drawn or animated is a Node. A node has a transform (position of its
// anchor point, content size, scale, rotation in degrees clockwise), opacity and colour that can
// cascade to its children, a local z-order among siblings and a global z-order across the tree.
// Parents retain their children; actions and timers of a node run only while it is in the running
// scene and not paused.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace fz {

class Action;
class RenderQueue;
class Scene;
class Touch;

/// Timers repeat forever with this count.
constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Node : public Ref {
 public:
  static Node* create();
  virtual bool init();
  ~Node() override;

  // ----- tree
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  /// Removes a child; cleanup stops its actions and timers (and its children's).
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  /// First child with the tag (nullptr when none).
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  const std::vector<Node*>& getChildren() const { return mChildArr; }
  size_t getChildrenCount() const { return mChildArr.size(); }
  Node* getParent() const { return mParent; }
  void reorderChild(Node* child, int localZOrder);
  /// Children in drawing order: local z-order, then order of arrival.
  void sortAllChildren();
  /// The scene this node is in (nullptr when detached).
  Scene* getScene() const;

  // ----- geometry
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return mPosition; }
  float getPositionX() const { return mPosition.x; }
  float getPositionY() const { return mPosition.y; }
  void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
  void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
  /// Normalised (0..1) point of the content that sits at the position.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return mAnchorPoint; }
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return mContentSize; }
  /// Scenes and layers place their bottom-left corner at the position, whatever the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchor; }
  virtual void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScale() const { return mScaleX; }
  float getScaleX() const { return mScaleX; }
  float getScaleY() const { return mScaleY; }
  /// Degrees, positive clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return mRotation; }
  virtual void setVisible(bool visible);
  bool isVisible() const { return mVisible; }

  // ----- colour
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return mOpacity; }
  /// Opacity after the cascade from the parents.
  uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return mColor; }
  const Color3B& getDisplayedColor() const { return mDisplayedColor; }
  void setCascadeOpacityEnabled(bool on);
  bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
  void setCascadeColorEnabled(bool on);
  bool isCascadeColorEnabled() const { return mCascadeColor; }
  /// Recomputes the displayed values from the parent's (called when either changes).
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // ----- identity and order
  void setTag(int tag) { mTag = tag; }
  int getTag() const { return mTag; }
  void setName(const std::string& name) { mName = name; }
  const std::string& getName() const { return mName; }
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return mLocalZOrder; }
  void setGlobalZOrder(float z);
  float getGlobalZOrder() const { return mGlobalZOrder; }
  uint32_t getOrderOfArrival() const { return mOrderOfArrival; }
  /// Changes whenever any node gains or loses a child or changes its draw order (local or
  /// global z-order), so an order derived from the tree (who hears a touch first) can be kept
  /// until the tree changes.
  static uint64_t getGraphGeneration() { return sGraphGeneration; }
  /// Marks the tree as changed (a new running scene).
  static void noteGraphChanged() { ++sGraphGeneration; }

  // ----- transforms
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// Same, measured from the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  /// Content rectangle in the parent's space (axis-aligned around the transformed corners).
  Rect getBoundingBox() const;

  // ----- actions
  /// Starts the action on this node; returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // ----- timers
  /// update(dt) every frame while running.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                float delay, const std::string& key);
  void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;
  /// Freezes this node's actions, timers and touch listeners (not its children's).
  virtual void pause();
  virtual void resume();
  bool isPaused() const { return mPaused; }

  // ----- life cycle
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  /// Stops actions and timers of this node and its children.
  virtual void cleanup();
  bool isRunning() const { return mRunning; }
  std::function<void()> mOnEnterCallback;
  std::function<void()> mOnExitCallback;

  // ----- drawing
  /// Adds this subtree's triangles to the queue in tree order.
  virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld);
  /// This node's own triangles; the default node draws nothing.
  virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld);
  /// Calls fn for every node of the subtree in drawing order (children with negative z first).
  void walkInDrawOrder(const std::function<void(Node*)>& fn);

  /// An object kept alive with the node (retained), for callers that attach data.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return mUserObject.get(); }

 public:
  Node();

 protected:
  virtual void onChildrenChanged() {}
  void insertChild(Node* child, int z);
  void detachChild(size_t index, bool cleanup);

  Vec2 mPosition;
  Vec2 mAnchorPoint;
  Size mContentSize;
  float mScaleX = 1, mScaleY = 1;
  float mRotation = 0;
  bool mVisible = true;
  bool mIgnoreAnchor = false;

  uint8_t mOpacity = 255, mDisplayedOpacity = 255;
  Color3B mColor, mDisplayedColor;
  bool mCascadeOpacity = true;
  bool mCascadeColor = false;

  int mTag = -1;
  std::string mName;
  int mLocalZOrder = 0;
  float mGlobalZOrder = 0;
  uint32_t mOrderOfArrival = 0;
  static inline uint64_t sGraphGeneration = 1;

  Node* mParent = nullptr;
  std::vector<Node*> mChildArr;
  bool mChildrenDirty = false;
  bool mRunning = false;
  bool mPaused = false;
  RefPtr<Ref> mUserObject;
};

}  // namespace fz
