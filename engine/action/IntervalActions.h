// The actions that move, turn, scale, fade and tint a node over a duration, and the instants that
// show, hide, place or remove it. "To" actions end at a value; "By" actions add to the start.
#pragma once
#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace fz {

// Moves by an offset from wherever the node stands at start; other movers on the same node add to
// it.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  // Copies the settings, not the run state, so the copy finds its own start position.
  MoveBy* clone() const override { return create(mDuration, mDelta); }
  MoveBy* reverse() const override { return create(mDuration, -mDelta); }

 protected:
  // mStart is the origin of the path and drifts with outside shifts; mPrevious is the position
  // last written, against which those shifts are measured.
  Vec2 mDelta, mStart, mPrevious;
};

// Inherits the per-frame work of MoveBy and differs in how mDelta comes about.
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  // Built from mEnd, because mDelta holds an offset that belongs to one particular start.
  MoveTo* clone() const override { return create(mDuration, mEnd); }
  // The place to go back to isn't known before a start, so there is no reverse. An easing wrapper
  // then returns null from its own reverse().
  MoveTo* reverse() const override { return nullptr; }

 private:
  Vec2 mEnd;
};

// Moves by an offset while hopping: a parabola per jump is added to the straight path's y.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  bool init(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override { return create(mDuration, mDelta, mHeight, mJumps); }
  // The height keeps its sign, so the way back also hops in the same direction.
  JumpBy* reverse() const override { return create(mDuration, -mDelta, mHeight, mJumps); }

 protected:
  Vec2 mDelta, mStart, mPrevious;
  // Peak of each jump above the straight path, added to y.
  float mHeight = 0;
  // At least 1 after init.
  int mJumps = 1;
};

// Turns an absolute landing point into JumpBy's offset at each start.
class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  bool init(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override { return create(mDuration, mEnd, mHeight, mJumps); }
  JumpTo* reverse() const override { return nullptr; }

 private:
  // Absolute goal, kept apart from mDelta, which is recomputed at start.
  Vec2 mEnd;
};

/// Control points and end of a cubic Bezier curve, relative to the start for BezierBy.
struct BezierConfig {
  // The curve ends here and merely bends towards the control points without, in general, passing
  // through them.
  Vec2 endPosition;
  Vec2 controlPoint1;
  Vec2 controlPoint2;
};

// Follows a cubic curve relative to the start position, with outside shifts added as in MoveBy.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* clone() const override { return create(mDuration, mConfig); }
  // Runs the same path backwards, relative to the end of the forward run.
  BezierBy* reverse() const override;

 protected:
  BezierConfig mConfig;
  Vec2 mStart, mPrevious;
};

// Takes its points as absolute positions and rewrites the inherited mConfig as offsets when it
// starts.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  // Must use mToConfig: after a start, mConfig holds offsets from that start.
  BezierTo* clone() const override { return create(mDuration, mToConfig); }
  BezierTo* reverse() const override { return nullptr; }

 private:
  BezierConfig mToConfig;
};

// Scales both axes independently to absolute values. Unlike a move, it writes over changes made to
// the scale by others while it runs.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override { return create(mDuration, mEndX, mEndY); }

 protected:
  // The deltas are filled in at start; ScaleBy replaces them and reads mEndX and mEndY as factors.
  float mStartX = 1, mStartY = 1, mEndX = 1, mEndY = 1, mDeltaX = 0, mDeltaY = 0;
};

// Multiplies the scale found at start, so a factor of 1 changes nothing.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override { return create(mDuration, mEndX, mEndY); }
  // Undoing a factor takes its reciprocal: after scaling by 4, a factor of 0.25 leads back to the
  // first scale.
  ScaleBy* reverse() const override { return create(mDuration, 1 / mEndX, 1 / mEndY); }
};

class RotateTo : public ActionInterval {
 public:
  /// Turns the shorter way to the given angle (degrees, clockwise).
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override { return create(mDuration, mEnd); }

 private:
  // mDiff is the signed turn worked out at start and mStart the angle it is added to, with whole
  // turns removed.
  float mEnd = 0, mStart = 0, mDiff = 0;
};

// Turns by a signed amount that may exceed a full circle: 720 gives two complete turns.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  bool init(float duration, float deltaDegrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override { return create(mDuration, mDelta); }
  RotateBy* reverse() const override { return create(mDuration, -mDelta); }

 private:
  // mStart is read from the node at each start; mDelta stays as given.
  float mDelta = 0, mStart = 0;
};

// Has no reverse of its own, since the opacity before the fade isn't known when the action is
// made.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override { return create(mDuration, mTo); }

 protected:
  // mFrom is overwritten at start with the node's opacity.
  uint8_t mTo = 255, mFrom = 255;
};

// A FadeTo with the goal fixed at 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override { return create(mDuration); }
  // Gives a fade to 0, not a return to the opacity the node had before.
  FadeTo* reverse() const override;
};

// A FadeTo with the goal fixed at 0; the node's visible flag is left as it is.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override { return create(mDuration); }
  FadeTo* reverse() const override;
};

// Blends red, green and blue separately from the node's colour at start to the goal.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  bool init(float duration, Color3B to);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override { return create(mDuration, mTo.r, mTo.g, mTo.b); }

 private:
  Color3B mTo, mFrom;
};

/// Toggles visibility `blinks` times over the duration, restoring it at the end.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int blinks);
  bool init(float duration, int blinks);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Blink* clone() const override { return create(mDuration, mBlinks); }

 private:
  // Number of hidden-then-shown cycles, at least 1 after init.
  int mBlinks = 1;
  // Read at start and written back at the end or on stop, so a node that was hidden stays hidden
  // afterwards.
  bool mOriginalVisible = true;
};

// Sets the flag outright, so repeating it is harmless; its reverse hides the node even if it was
// visible before.
class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float t) override;
  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float t) override;
  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override;
};

// Depends on the state it finds, so running it twice cancels out.
class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float t) override;
  ToggleVisibility* clone() const override { return create(); }
};

/// Removes the node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  // The flag is handed on to the node's removal call when the action runs.
  bool init(bool cleanup) {
    mCleanup = cleanup;
    return true;
  }
  void update(float t) override;
  RemoveSelf* clone() const override { return create(mCleanup); }

 private:
  bool mCleanup = true;
};

// Puts the node at a fixed position at once and keeps no record of the old one.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position) {
    mPosition = position;
    return true;
  }
  void update(float t) override;
  Place* clone() const override { return create(mPosition); }

 private:
  Vec2 mPosition;
};

}  // namespace fz
