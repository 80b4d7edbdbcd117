// Delivers input and custom events to listeners. Listeners tied to a node hear events only while
// the node is in the running scene and not paused, and are ordered by what is drawn on top
// (global z-order, then tree order): the topmost node hears a touch first. Fixed priorities below
// zero come before all node listeners, above zero after them. That order is kept between events
// and worked out again only when a listener comes or goes or the node tree changes (a child
// added, removed or reordered, a z-order changed, another running scene).
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Event.h"

namespace fz {

class Node;
class Scene;

class EventDispatcher {
 public:
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  /// priority must not be 0 (0 is the node listeners' band).
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  /// A listener of the named event (fixed priority 1); returns it.
  EventListenerCustom* addCustomEventListener(const std::string& name,
                                              std::function<void(EventCustom*)> callback);
  /// Safe while dispatching: a removed listener is not called again.
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& name);
  void removeAllEventListeners();
  size_t getListenerCount() const;

  void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
  /// Input, in design coordinates; the director calls these from its input queue.
  void dispatchTouch(EventTouch::Phase phase, const Vec2& location);
  void dispatchKey(KeyCode code, bool pressed);
  /// While disabled (scene transitions) input is dropped; custom events still go out.
  void setEnabled(bool on) { mEnabled = on; }
  bool isEnabled() const { return mEnabled; }
  /// Drops a gesture in progress (its claimers hear "cancelled").
  void cancelTouch();
  bool isTouchActive() const { return mTouch.get() != nullptr; }
  /// How many times the order of listeners was worked out (tests see that it is kept).
  uint64_t getOrderBuildCount() const { return mOrderBuilds; }

 private:
  bool isActive(const EventListener* l, Scene* running) const;
  /// The listeners of a kind in the order they hear events (from the kept order when it holds).
  std::vector<EventListener*> sortedListeners(EventListener::Kind kind);
  void buildOrder(EventListener::Kind kind, std::vector<EventListener*>& out);
  void addListener(EventListener* l);

  // The order of one kind's listeners (registered, in the running scene's tree or fixed; whether
  // each is enabled, running and unpaused is asked at every event), and what it was built from.
  struct KeptOrder {
    std::vector<EventListener*> listeners;
    uint64_t graphGeneration = 0;
    uint64_t listenerGeneration = 0;
    const Scene* scene = nullptr;
    bool valid = false;
  };
  KeptOrder mKeptOrder[2];  // touch, keyboard
  uint64_t mListenerGeneration = 1;
  uint64_t mOrderBuilds = 0;
  RefVector<EventListener> mListenerArr;
  RefVector<EventListener> mClaimedArr;
  RefPtr<Touch> mTouch;
  bool mEnabled = true;
  uint64_t mNextSerial = 1;
  int mDispatching = 0;
};

}  // namespace fz
