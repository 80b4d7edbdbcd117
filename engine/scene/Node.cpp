/*
 * Keeps a tree of nodes and passes state down it. Additions go through insertChild and removals
 * through detachChild, which keep ownership, the parent pointer, the running state and the graph
 * generation in step. Opacity and colour are pushed to the children when they change, while
 * transforms are worked out from the fields on request. Actions and timers live in the Director's
 * managers, keyed by the node, so entering, exiting, pausing and destroying a node must tell those
 * managers. Drawing sorts the children lazily, then visits them around the node's own draw.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace fz {
namespace {
// One counter serves all parents, so a later insertion or reorder gets the higher number and draws
// above siblings with the same local z-order.
uint32_t gNextArrival = 1;
constexpr float kPi = 3.14159265358979323846f;
const std::string kUpdateKey = "__update";
}  // namespace

Node::Node() = default;

Node* Node::create() { return createAuto<Node>(); }

bool Node::init() { return true; }

// Gives up the reference held on each child, then withdraws this node from the managers. Timers
// must go because the callback made by scheduleUpdate captures this and would otherwise run on a
// destroyed node.
Node::~Node() {
  // Children first lose their parent pointer; they may outlive us if someone else holds them.
  for (Node* child : mChildArr) {
    child->mParent = nullptr;
    child->release();
  }
  mChildArr.clear();
  Director* director = Director::getInstance();
  director->getActionManager()->removeAllActionsFromTarget(this);
  director->getScheduler()->unscheduleAllForTarget(this);
  director->getEventDispatcher()->removeEventListenersForTarget(this);
}

// ----------------------------------------------------------------------------- tree

void Node::addChild(Node* child) { addChild(child, child ? child->mLocalZOrder : 0); }

// Refuses a child that already has a parent, since one mParent pointer cannot describe two owners.
// To move a node, remove it from its old parent first, holding a reference meanwhile if nobody
// else does.
void Node::addChild(Node* child, int localZOrder) {
  if (!child) {
    logDebug("addChild: null child ignored");
    return;
  }
  if (child->mParent) {
    logDebug("addChild: child already has a parent; ignored");
    return;
  }
  insertChild(child, localZOrder);
}

// The tag is stored before the insertion because a running parent calls the child's onEnter at
// once, and that code may look at the tag.
void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child) return;
  child->mTag = tag;
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!child) return;
  child->mName = name;
  addChild(child, localZOrder);
}

// Expects a non-null child without a parent; addChild checks both. The reference taken here is the
// one detachChild or the destructor gives back.
void Node::insertChild(Node* child, int z) {
  child->retain();
  child->mParent = this;
  child->mLocalZOrder = z;
  child->mOrderOfArrival = gNextArrival++;
  mChildArr.push_back(child);
  mChildrenDirty = true;
  ++sGraphGeneration;
  // A fresh child may carry displayed values from an earlier parent, so both are recomputed here.
  // With the cascade off, 255 and white are the neutral factors that leave the child's own values
  // unchanged.
  child->updateDisplayedOpacity(mCascadeOpacity ? mDisplayedOpacity : 255);
  child->updateDisplayedColor(mCascadeColor ? mDisplayedColor : Color3B::white());
  // A child joining a running parent has missed the parent's own enter calls, so it gets both
  // here. This comes after the parent, order and displayed values are set, so its onEnter sees a
  // complete tree.
  if (mRunning) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
  onChildrenChanged();
}

// Exits and cleans up the child while it is still attached, so its handlers can reach the parent
// and scene. Without cleanup its actions and timers are only paused by onExit and go on when the
// node enters again.
void Node::detachChild(size_t index, bool cleanup) {
  Node* child = mChildArr[index];
  if (child->mRunning) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The child may have been removed by its own onExit; find it again.
  auto it = std::find(mChildArr.begin(), mChildArr.end(), child);
  if (it == mChildArr.end()) return;
  // Erasing keeps the order of the remaining children, so mChildrenDirty need not be set.
  mChildArr.erase(it);
  child->mParent = nullptr;
  ++sGraphGeneration;
  onChildrenChanged();
  // Released last, because this may destroy the child. A caller that wants to use the node
  // afterwards must hold its own reference.
  child->release();
}

// The pointer is only compared until it is found among the direct children; a null or a node from
// elsewhere changes nothing.
void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(mChildArr.begin(), mChildArr.end(), child);
  if (it == mChildArr.end()) return;
  detachChild(size_t(it - mChildArr.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
  removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back, so erasing shifts no other entries. The size is read again on each pass, so
// children added by an exit handler are removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!mChildArr.empty()) detachChild(mChildArr.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (mParent) mParent->removeChild(this, cleanup);
}

// Looks at direct children only. When several share the tag, the answer follows the array's
// current order, which sortAllChildren may change.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : mChildArr)
    if (c->mTag == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : mChildArr)
    if (c->mName == name) return c;
  return nullptr;
}

// Takes a new arrival number even if the z-order stays the same, which moves the child above its
// equals. With A and B at z 0 and arrivals 1 and 2, reorderChild(A, 0) gives A a 3, and the
// drawing order becomes B, A.
void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->mParent != this) return;
  child->mLocalZOrder = localZOrder;
  child->mOrderOfArrival = gNextArrival++;
  mChildrenDirty = true;
  ++sGraphGeneration;
}

// Siblings are not sorted by this value, so only the generation changes, and mChildrenDirty stays
// as it is.
void Node::setGlobalZOrder(float z) {
  if (z == mGlobalZOrder) return;
  mGlobalZOrder = z;
  ++sGraphGeneration;
}

// With a parent the change must go through reorderChild, which marks the siblings for sorting.
// Without one the value just waits for the addChild overload that takes no z-order.
void Node::setLocalZOrder(int z) {
  if (mParent) {
    mParent->reorderChild(this, z);
  } else {
    mLocalZOrder = z;
  }
}

// Sorting is put off until the order is needed, so many insertions cost one sort. Until then
// getChildren answers the array unsorted.
void Node::sortAllChildren() {
  if (!mChildrenDirty) return;
  std::stable_sort(mChildArr.begin(), mChildArr.end(), [](const Node* a, const Node* b) {
    if (a->mLocalZOrder != b->mLocalZOrder) return a->mLocalZOrder < b->mLocalZOrder;
    return a->mOrderOfArrival < b->mOrderOfArrival;
  });
  mChildrenDirty = false;
}

// Climbs to the root and tests its type: a tree whose root is not a Scene gives nullptr, and a
// scene asked for its own scene gives itself.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->mParent) n = n->mParent;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ----------------------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& p) { mPosition = p; }
// The geometry setters only store their value. No matrix is cached, so there is nothing to
// invalidate.
void Node::setAnchorPoint(const Vec2& a) { mAnchorPoint = a; }
Vec2 Node::getAnchorPointInPoints() const {
  return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}
void Node::setContentSize(const Size& s) { mContentSize = s; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { mIgnoreAnchor = ignore; }
void Node::setScale(float s) { mScaleX = mScaleY = s; }
void Node::setScale(float sx, float sy) {
  mScaleX = sx;
  mScaleY = sy;
}
void Node::setScaleX(float s) { mScaleX = s; }
void Node::setScaleY(float s) { mScaleY = s; }
void Node::setRotation(float d) { mRotation = d; }
void Node::setVisible(bool v) { mVisible = v; }

// ----------------------------------------------------------------------------- colour

void Node::setOpacity(uint8_t o) {
  mOpacity = o;
  uint8_t parentOpacity = 255;
  // The parent's displayed opacity already includes its own ancestors, so one level up is enough.
  if (mParent && mParent->mCascadeOpacity) parentOpacity = mParent->mDisplayedOpacity;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // Multiplies as fractions of 255, rounding down: opacity 200 under a parent shown at 128 gives
  // 25600 / 255, stored as 100. A factor of 255 changes nothing.
  mDisplayedOpacity = uint8_t(unsigned(mOpacity) * parentOpacity / 255);
  uint8_t forChildren = mCascadeOpacity ? mDisplayedOpacity : 255;
  for (Node* c : mChildArr) c->updateDisplayedOpacity(forChildren);
}

void Node::setColor(const Color3B& c) {
  mColor = c;
  Color3B parentColor = Color3B::white();
  if (mParent && mParent->mCascadeColor) parentColor = mParent->mDisplayedColor;
  updateDisplayedColor(parentColor);
}

// Same scheme as the opacity, per channel; mColor is kept apart from the result, so it can be
// recomputed when the parent changes again.
void Node::updateDisplayedColor(const Color3B& p) {
  mDisplayedColor = Color3B(uint8_t(mColor.r * p.r / 255), uint8_t(mColor.g * p.g / 255),
                            uint8_t(mColor.b * p.b / 255));
  Color3B forChildren = mCascadeColor ? mDisplayedColor : Color3B::white();
  for (Node* c : mChildArr) c->updateDisplayedColor(forChildren);
}

// This node's own displayed opacity does not depend on the switch; only what it hands to its
// children does, so only they are refreshed.
void Node::setCascadeOpacityEnabled(bool on) {
  mCascadeOpacity = on;
  uint8_t forChildren = on ? mDisplayedOpacity : 255;
  for (Node* c : mChildArr) c->updateDisplayedOpacity(forChildren);
}

void Node::setCascadeColorEnabled(bool on) {
  mCascadeColor = on;
  Color3B forChildren = on ? mDisplayedColor : Color3B::white();
  for (Node* c : mChildArr) c->updateDisplayedColor(forChildren);
}

// ----------------------------------------------------------------------------- transforms

AffineTransform Node::getNodeToParentTransform() const {
  float rad = mRotation * kPi / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  AffineTransform t;
  // Clockwise rotation in a y-up space, after scaling.
  t.a = cs * mScaleX;
  t.b = -sn * mScaleX;
  t.c = sn * mScaleY;
  t.d = cs * mScaleY;
  Vec2 ap = mIgnoreAnchor ? Vec2() : getAnchorPointInPoints();
  // Subtracts the scaled and rotated anchor. For position (100, 50), size 40 x 20, anchor (0.5,
  // 0.5), scale 2 and no rotation, ap is (20, 10) and the translation (60, 30), which puts the
  // anchor at 60 + 40 = 100 and 30 + 20 = 50.
  t.tx = mPosition.x - (t.a * ap.x + t.c * ap.y);
  t.ty = mPosition.y - (t.b * ap.x + t.d * ap.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each parent's matrix is applied after what has been gathered so far, from the inside out;
  // swapping the order would scale and rotate in the wrong space.
  for (const Node* p = mParent; p; p = p->mParent) t = p->getNodeToParentTransform().after(t);
  return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(const Vec2& n) const { return getNodeToWorldTransform().apply(n); }
// Shifts the origin to the anchor: in a 40 x 20 node anchored at its middle, node point (20, 10)
// reads as (0, 0). The shift applies even when mIgnoreAnchor is set.
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const {
  return convertToNodeSpace(w) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& n) const {
  return convertToWorldSpace(n + getAnchorPointInPoints());
}

// All four corners are needed because rotation or a negative scale can make any of them the
// extreme one. A 40 x 20 node turned by 90 degrees gives a box of about 20 x 40.
Rect Node::getBoundingBox() const {
  AffineTransform t = getNodeToParentTransform();
  Vec2 p[4] = {t.apply({0, 0}), t.apply({mContentSize.width, 0}), t.apply({0, mContentSize.height}),
               t.apply({mContentSize.width, mContentSize.height})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ----------------------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
  if (!action) {
    logDebug("runAction: null action ignored");
    return nullptr;
  }
  // On a node that is not running the action is added paused; onEnter resumes it, so actions may
  // be set up before the node joins a scene.
  Director::getInstance()->getActionManager()->addAction(action, this, !mRunning || mPaused);
  return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::getInstance()->getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) {
  Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
  Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
  return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ----------------------------------------------------------------------------- timers

void Node::scheduleUpdate() {
  Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0,
                                                          !mRunning || mPaused);
}
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& cb, float interval, const std::string& key) {
  schedule(cb, interval, kRepeatForever, 0, key);
}

void Node::schedule(const std::function<void(float)>& cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(cb, this, interval, repeat, delay,
                                                    !mRunning || mPaused, key);
}

// A repeat count of 0 asks for a single run once the delay is over.
void Node::scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key) {
  schedule(cb, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  Director::getInstance()->getScheduler()->unschedule(key, this);
}
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::pause() {
  mPaused = true;
  Director::getInstance()->getScheduler()->pauseTarget(this);
  Director::getInstance()->getActionManager()->pauseTarget(this);
}

// Outside a running scene only the flag is cleared; onEnter then resumes the managers. Waking them
// here would run timers on a detached node.
void Node::resume() {
  mPaused = false;
  if (!mRunning) return;
  Director::getInstance()->getScheduler()->resumeTarget(this);
  Director::getInstance()->getActionManager()->resumeTarget(this);
}

// ----------------------------------------------------------------------------- life cycle

void Node::onEnter() {
  // Set before the children are walked, so that a child added by one of their handlers is entered
  // by insertChild.
  mRunning = true;
  if (!mPaused) {
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
  }
  // Copy: an onEnter may add or remove siblings.
  std::vector<Node*> children = mChildArr;
  // The references keep every copied child alive even if an earlier sibling's handler removes it.
  for (Node* c : children) c->retain();
  for (Node* c : children) {
    // Skips a child that was removed meanwhile, and one that was removed and added again, which
    // insertChild has already entered.
    if (c->mParent == this && !c->mRunning) c->onEnter();
    c->release();
  }
  if (mOnEnterCallback) mOnEnterCallback();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<Node*> children = mChildArr;
  for (Node* c : children) c->retain();
  for (Node* c : children) {
    if (c->mParent == this) c->onEnterTransitionDidFinish();
    c->release();
  }
}

void Node::onExitTransitionDidStart() {
  std::vector<Node*> children = mChildArr;
  for (Node* c : children) c->retain();
  for (Node* c : children) {
    if (c->mParent == this) c->onExitTransitionDidStart();
    c->release();
  }
}

// Runs the callback first, while the node still counts as running. The managers are paused without
// touching mPaused, so the next onEnter can tell an exit from an explicit pause and resumes only
// after the former.
void Node::onExit() {
  if (mOnExitCallback) mOnExitCallback();
  Director::getInstance()->getScheduler()->pauseTarget(this);
  Director::getInstance()->getActionManager()->pauseTarget(this);
  // Cleared before the children exit, so a child added by their handlers is not entered into a
  // tree that is leaving.
  mRunning = false;
  std::vector<Node*> children = mChildArr;
  for (Node* c : children) c->retain();
  for (Node* c : children) {
    if (c->mParent == this && c->mRunning) c->onExit();
    c->release();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  std::vector<Node*> children = mChildArr;
  for (Node* c : children) c->retain();
  for (Node* c : children) {
    c->cleanup();
    c->release();
  }
}

// ----------------------------------------------------------------------------- drawing

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
  if (!mVisible) return;
  AffineTransform world = parentToWorld.after(getNodeToParentTransform());
  // Must come before the loops, since the first one stops at the first child whose z is not
  // negative.
  sortAllChildren();
  size_t i = 0;
  for (; i < mChildArr.size() && mChildArr[i]->mLocalZOrder < 0; ++i) mChildArr[i]->visit(queue, world);
  draw(queue, world);
  for (; i < mChildArr.size(); ++i) mChildArr[i]->visit(queue, world);
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

// Follows the order of visit but does not test mVisible, so fn also receives hidden nodes and must
// check for itself if that matters.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
  sortAllChildren();
  size_t i = 0;
  for (; i < mChildArr.size() && mChildArr[i]->mLocalZOrder < 0; ++i) mChildArr[i]->walkInDrawOrder(fn);
  fn(this);
  for (; i < mChildArr.size(); ++i) mChildArr[i]->walkInDrawOrder(fn);
}

void Node::setUserObject(Ref* object) { mUserObject = object; }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

}  // namespace fz
