// Scene changes with an animation. While a transition runs, the outgoing and incoming scenes are
// both alive and drawn by it; input is switched off; at its end the director runs the incoming
// scene and the outgoing one exits and is released.
#pragma once
#include "engine/scene/Scene.h"

namespace fz {

class LayerColor;

class TransitionScene : public Scene {
 public:
  bool initWithDuration(float duration, Scene* incoming);
  void setOutgoing(Scene* outgoing);
  Scene* getIncoming() const { return mIn.get(); }
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

 protected:
  /// Hands over to the incoming scene.
  void finish();
  float mDuration = 0;
  RefPtr<Scene> mIn;
  RefPtr<Scene> mOut;
  bool mFinished = false;
};

/// Fades to a colour over half the time, swaps the scenes, fades back.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B::black());
  bool init(float duration, Scene* incoming, const Color3B& color);
  void onEnter() override;

 private:
  Color3B mFadeColor;
  LayerColor* mCurtain = nullptr;
};

}  // namespace fz
