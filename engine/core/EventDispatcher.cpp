/*
 * Routes touches, keys and named events from one shared listener list to the callbacks that should
 * hear them. For touches and keys, buildOrder ranks the listeners, sortedListeners keeps that
 * ranking while its stamps still match, and each dispatch works on a fresh copy filtered through
 * isActive. A began touch fills mClaimedArr, and later phases go only to the listeners in it until
 * ended or cancelled clears it. Custom events skip the ranking and match by name in the order of
 * adding. Callbacks may remove listeners mid-dispatch, so mRegistered is looked at again before a
 * call.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace fz {

Touch* Touch::create(int id, const Vec2& location) { return createAuto<Touch>(id, location); }
bool Touch::init(int id, const Vec2& location) {
  mId = id;
  // All three points start equal, so getDelta is zero until the first moveTo, while mStart keeps
  // the first contact. Began at (10, 20) and moved to (13, 20), the delta is (3, 0).
  mLocation = mPrevious = mStart = location;
  return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAuto<EventListenerTouchOneByOne>();
}
EventListenerKeyboard* EventListenerKeyboard::create() { return createAuto<EventListenerKeyboard>(); }
EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 std::function<void(EventCustom*)> cb) {
  auto* l = new EventListenerCustom();
  l->init(name, std::move(cb));
  l->autorelease();
  return l;
}

void EventDispatcher::addListener(EventListener* l) {
  if (l->mRegistered) {
    logDebug("event listener added twice; ignored");
    return;
  }
  l->mRegistered = true;
  // The serial settles ties between equal ranks, the older listener hearing first. One that is
  // removed and added again falls behind its equals.
  l->mSerial = mNextSerial++;
  mListenerArr.pushBack(l);
  ++mListenerGeneration;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
  if (!l || !node) return;
  l->mNode = node;
  l->mFixedPriority = 0;
  addListener(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
  if (!l) return;
  if (priority == 0) {
    logDebug("fixed listener priority 0 is reserved; using 1");
    priority = 1;
  }
  l->mNode = nullptr;
  l->mFixedPriority = priority;
  addListener(l);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> cb) {
  EventListenerCustom* l = EventListenerCustom::create(name, std::move(cb));
  addEventListenerWithFixedPriority(l, 1);
  return l;
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l || !l->mRegistered) return;
  // Clearing the flag makes a dispatch loop that still holds this listener skip it. The new
  // generation outdates the kept orders, which hold plain pointers and must not be read once the
  // listener may be gone.
  l->mRegistered = false;
  ++mListenerGeneration;
  mClaimedArr.eraseObject(l);
  mListenerArr.eraseObject(l);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  std::vector<EventListener*> doomed;
  // Collected first because removeEventListener erases from mListenerArr, which would upset a loop
  // running over it.
  for (EventListener* l : mListenerArr)
    if (l->mNode == node) doomed.push_back(l);
  for (EventListener* l : doomed) removeEventListener(l);
  if (recursive)
    for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
  std::vector<EventListener*> doomed;
  for (EventListener* l : mListenerArr)
    if (l->mKind == EventListener::Kind::Custom && static_cast<EventListenerCustom*>(l)->mEventName == name)
      doomed.push_back(l);
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> doomed(mListenerArr.begin(), mListenerArr.end());
  for (EventListener* l : doomed) removeEventListener(l);
  // The claimers are gone by now, so the gesture ends without anyone hearing cancelled; moved and
  // ended are then ignored until the next began.
  mTouch.reset();
}

size_t EventDispatcher::getListenerCount() const { return mListenerArr.size(); }

bool EventDispatcher::isActive(const EventListener* l, Scene* running) const {
  if (!l->mRegistered || !l->mEnabled) return false;
  if (!l->mNode) return true;
  if (!l->mNode->isRunning() || l->mNode->isPaused()) return false;
  return running && l->mNode->getScene() == running;
}

std::vector<EventListener*> EventDispatcher::sortedListeners(EventListener::Kind kind) {
  Scene* running = Director::getInstance()->getRunningScene();
  std::vector<EventListener*> out;
  if (kind != EventListener::Kind::TouchOneByOne && kind != EventListener::Kind::Keyboard) {
    buildOrder(kind, out);
    return out;
  }
  KeptOrder& kept = mKeptOrder[kind == EventListener::Kind::TouchOneByOne ? 0 : 1];
  // A stamp that differs means the ranking may be out of date or point at removed listeners, so it
  // is rebuilt before any pointer in it is followed.
  if (!kept.valid || kept.graphGeneration != Node::getGraphGeneration() ||
      kept.listenerGeneration != mListenerGeneration || kept.scene != running) {
    buildOrder(kind, kept.listeners);
    kept.graphGeneration = Node::getGraphGeneration();
    kept.listenerGeneration = mListenerGeneration;
    kept.scene = running;
    kept.valid = true;
  }
  // The caller gets its own vector, so a callback that causes a rebuild cannot change the list
  // being walked.
  out.reserve(kept.listeners.size());
  for (EventListener* l : kept.listeners)
    if (isActive(l, running)) out.push_back(l);
  return out;
}

void EventDispatcher::buildOrder(EventListener::Kind kind, std::vector<EventListener*>& out) {
  ++mOrderBuilds;
  Scene* running = Director::getInstance()->getRunningScene();
  std::unordered_map<const Node*, size_t> drawIndex;
  bool needGraph = false;
  for (EventListener* l : mListenerArr)
    if (l->mKind == kind && l->mNode) needGraph = true;
  if (needGraph && running) {
    // What is drawn last is on top: order of drawing, then the global z-order sort the renderer does.
    std::vector<Node*> order;
    running->walkInDrawOrder([&](Node* n) { order.push_back(n); });
    // Stable, so nodes with equal global z keep their tree order. Walked as A (z 0), B (z 1), C (z
    // 0), they end as A, C, B with indexes 0, 1, 2, and a touch reaches B first, then C, then A.
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (size_t i = 0; i < order.size(); ++i) drawIndex[order[i]] = i;
  }
  // Whether a listener is enabled and its node running and unpaused is asked at each event; only
  // what the tree decides (in the running scene or not, and where) is kept.
  out.clear();
  // A node without an index is not in the running scene, so its listener is left out. The
  // comparison below therefore finds both indexes, and its operator[] adds nothing to the map.
  for (EventListener* l : mListenerArr)
    if (l->mKind == kind && l->mRegistered && (!l->mNode || drawIndex.count(l->mNode))) out.push_back(l);
  std::stable_sort(out.begin(), out.end(), [&](EventListener* a, EventListener* b) {
    // Fixed priorities -5, -1 and 3 together with one node listener give the order -5, -1, node,
    // 3.
    auto band = [](const EventListener* l) { return l->mNode ? 0 : (l->mFixedPriority < 0 ? -1 : 1); };
    int ba = band(a), bb = band(b);
    if (ba != bb) return ba < bb;
    if (ba == 0) {
      size_t ia = drawIndex[a->mNode], ib = drawIndex[b->mNode];
      if (ia != ib) return ia > ib;
      return a->mSerial < b->mSerial;
    }
    if (a->mFixedPriority != b->mFixedPriority) return a->mFixedPriority < b->mFixedPriority;
    return a->mSerial < b->mSerial;
  });
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
  EventCustom event(name, userData);
  std::vector<EventListener*> targets;
  for (EventListener* l : mListenerArr)
    if (l->mKind == EventListener::Kind::Custom && static_cast<EventListenerCustom*>(l)->mEventName == name)
      targets.push_back(l);
  RefVector<EventListener> keep;
  for (EventListener* l : targets) keep.pushBack(l);
  ++mDispatching;
  for (EventListener* l : targets) {
    if (!l->mRegistered || !l->mEnabled) continue;
    auto* c = static_cast<EventListenerCustom*>(l);
    if (c->mCallback) {
      auto cb = c->mCallback;
      cb(&event);
    }
    if (event.isStopped()) break;
  }
  --mDispatching;
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, const Vec2& location) {
  if (!mEnabled) return;
  EventTouch event(phase);
  if (phase == EventTouch::Phase::Began) {
    if (mTouch) cancelTouch();  // a second "down" without "up": the old gesture ends
    mTouch = Touch::create(0, location);
    // A callback may end the gesture and reset mTouch; this reference keeps the finger alive for
    // the rest of the loop.
    RefPtr<Touch> touch = mTouch;
    std::vector<EventListener*> order = sortedListeners(EventListener::Kind::TouchOneByOne);
    RefVector<EventListener> keep;
    for (EventListener* l : order) keep.pushBack(l);
    mClaimedArr.clear();
    for (EventListener* l : order) {
      if (!l->mRegistered) continue;
      auto* t = static_cast<EventListenerTouchOneByOne*>(l);
      if (!t->onTouchBegan) continue;
      event.setCurrentTarget(t->mNode);
      if (t->onTouchBegan(touch.get(), &event)) {
        // A listener that removed itself while answering is not recorded as a claimer, though its
        // swallow setting still stops the touch here.
        if (t->mRegistered) mClaimedArr.pushBack(t);
        if (t->isSwallowTouches()) break;
      }
      if (event.isStopped()) break;
    }
    return;
  }
  if (!mTouch) return;  // moved/ended without a began: nobody claimed anything
  RefPtr<Touch> touch = mTouch;
  touch->moveTo(location);
  RefVector<EventListener> claimed = mClaimedArr;
  // Cleared before the callbacks run, so isTouchActive is already false inside them and a callback
  // can begin a new gesture without its claims being wiped afterwards; the loop below uses the
  // copy.
  if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
    mClaimedArr.clear();
    mTouch.reset();
  }
  for (EventListener* l : claimed) {
    if (!l->mRegistered) continue;
    auto* t = static_cast<EventListenerTouchOneByOne*>(l);
    event.setCurrentTarget(t->mNode);
    switch (phase) {
      case EventTouch::Phase::Moved:
        if (t->onTouchMoved) t->onTouchMoved(touch.get(), &event);
        break;
      case EventTouch::Phase::Ended:
        if (t->onTouchEnded) t->onTouchEnded(touch.get(), &event);
        break;
      case EventTouch::Phase::Cancelled:
        // A listener without a cancelled callback hears ended instead, so it still learns that the
        // gesture is over.
        if (t->onTouchCancelled) t->onTouchCancelled(touch.get(), &event);
        else if (t->onTouchEnded) t->onTouchEnded(touch.get(), &event);
        break;
      default:
        break;
    }
    if (event.isStopped()) break;
  }
}

void EventDispatcher::cancelTouch() {
  if (!mTouch) return;
  dispatchTouch(EventTouch::Phase::Cancelled, mTouch->getLocation());
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  // Keys have no claiming: press and release are each ranked on their own, so a release can reach
  // a listener that never heard the press.
  if (!mEnabled) return;
  EventKeyboard event(code, pressed);
  std::vector<EventListener*> order = sortedListeners(EventListener::Kind::Keyboard);
  RefVector<EventListener> keep;
  for (EventListener* l : order) keep.pushBack(l);
  for (EventListener* l : order) {
    if (!l->mRegistered) continue;
    auto* k = static_cast<EventListenerKeyboard*>(l);
    event.setCurrentTarget(k->mNode);
    auto& cb = pressed ? k->onKeyPressed : k->onKeyReleased;
    if (cb) {
      // Copied because the callback may assign a new function to the very slot it is being called
      // from.
      auto fn = cb;
      fn(code, &event);
    }
    if (event.isStopped()) break;
  }
}

}  // namespace fz
