// Events and their listeners: one finger (touch began/moved/ended/cancelled), keys (the back key
// is KeyCode::Back, value 6; Escape and Backspace map to it on desktop; a game controller's
// buttons arrive as keys of their own, Pad...) and named custom events.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace fz {

class Node;

enum class KeyCode : int {
  None = 0,
  Back = 6,
  Menu = 15,
  Enter = 35,
  Space = 59,
  // The keys that play without a finger: arrows, their letters, the numeric keypad's eight
  // directions (5 and its Enter act as Space), Delete and Tab.
  Tab = 100,
  Left,
  Right,
  Up,
  Down,
  Delete,
  W,
  A,
  S,
  D,
  Keypad1 = 120,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  // A game controller's buttons (the d-pad; the left stick is reported as the d-pad).
  PadUp = 200,
  PadDown,
  PadLeft,
  PadRight,
  PadA,
  PadB,
  PadStart,
  Other = 1000
};

/// The finger, in design coordinates (origin bottom-left).
class Touch : public Ref {
 public:
  Touch() = default;
  static Touch* create(int id, const Vec2& location);
  bool init(int id, const Vec2& location);
  Vec2 getLocation() const { return mLocation; }
  Vec2 getPreviousLocation() const { return mPrevious; }
  Vec2 getStartLocation() const { return mStart; }
  Vec2 getDelta() const { return mLocation - mPrevious; }
  int getId() const { return mId; }
  void moveTo(const Vec2& location) {
    mPrevious = mLocation;
    mLocation = location;
  }

 private:
  int mId = 0;
  Vec2 mLocation, mPrevious, mStart;
};

class Event {
 public:
  enum class Type { Touch, Keyboard, Custom };
  explicit Event(Type type) : mType(type) {}
  virtual ~Event() = default;
  Type getType() const { return mType; }
  /// No later listener hears this event.
  void stopPropagation() { mStopped = true; }
  bool isStopped() const { return mStopped; }
  /// The node whose listener is being called (nullptr for fixed-priority listeners).
  Node* getCurrentTarget() const { return mCurrentTarget; }
  void setCurrentTarget(Node* n) { mCurrentTarget = n; }

 private:
  Type mType;
  bool mStopped = false;
  Node* mCurrentTarget = nullptr;
};

class EventCustom : public Event {
 public:
  EventCustom(std::string name, void* userData)
      : Event(Type::Custom), mName(std::move(name)), mUserData(userData) {}
  const std::string& getEventName() const { return mName; }
  void* getUserData() const { return mUserData; }

 private:
  std::string mName;
  void* mUserData;
};

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), mKeyCode(code), mPressed(pressed) {}
  KeyCode getKeyCode() const { return mKeyCode; }
  bool isPressed() const { return mPressed; }

 private:
  KeyCode mKeyCode;
  bool mPressed;
};

class EventTouch : public Event {
 public:
  enum class Phase { Began, Moved, Ended, Cancelled };
  explicit EventTouch(Phase p) : Event(Type::Touch), mPhase(p) {}
  Phase getPhase() const { return mPhase; }

 private:
  Phase mPhase;
};

class EventListener : public Ref {
 public:
  enum class Kind { TouchOneByOne, Keyboard, Custom };
  Kind getKind() const { return mKind; }
  void setEnabled(bool on) { mEnabled = on; }
  bool isEnabled() const { return mEnabled; }
  /// The node whose place in the drawing decides the order (nullptr: fixed priority).
  Node* getAssociatedNode() const { return mNode; }
  int getFixedPriority() const { return mFixedPriority; }
  bool isRegistered() const { return mRegistered; }

 protected:
  explicit EventListener(Kind k) : mKind(k) {}
  friend class EventDispatcher;
  Kind mKind;
  bool mEnabled = true;
  bool mRegistered = false;
  Node* mNode = nullptr;
  int mFixedPriority = 0;
  uint64_t mSerial = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  bool init() { return true; }
  /// Answer true to claim the gesture: only a claiming listener hears its moved/ended.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  /// A claiming listener that swallows keeps the touch from every listener below it.
  void setSwallowTouches(bool on) { mSwallow = on; }
  bool isSwallowTouches() const { return mSwallow; }

  EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

 private:
  bool mSwallow = false;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  bool init() { return true; }
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;

  EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& name, std::function<void(EventCustom*)> cb);
  bool init(const std::string& name, std::function<void(EventCustom*)> cb) {
    mEventName = name;
    mCallback = std::move(cb);
    return true;
  }
  const std::string& getEventName() const { return mEventName; }
  EventListenerCustom() : EventListener(Kind::Custom) {}

 private:
  friend class EventDispatcher;
  std::string mEventName;
  std::function<void(EventCustom*)> mCallback;
};

}  // namespace fz
