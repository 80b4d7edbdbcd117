// Delivers input and custom events to listeners. Listeners tied to a node hear events only while
// the node is in the running scene and not paused, and are ordered by what is drawn on top
// (global z-order, then tree order): the topmost node hears a touch first. Fixed priorities below
// zero come before all node listeners, above zero after them.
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

 private:
  bool isActive(const EventListener* l, Scene* running) const;
  std::vector<EventListener*> sortedListeners(EventListener::Kind kind) const;
  void addListener(EventListener* l);

  RefVector<EventListener> mListenerArr;
  RefVector<EventListener> mClaimedArr;
  RefPtr<Touch> mTouch;
  bool mEnabled = true;
  uint64_t mNextSerial = 1;
  int mDispatching = 0;
};

}  // namespace fz
