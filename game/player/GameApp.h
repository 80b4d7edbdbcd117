// The application object: what runs at launch before any scene (display settings, resource
// search order, the random seed, the lives timer, the first scene) and at the moves between
// foreground and background. The program's entry owns it and calls its hooks.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace fz {
class Scene;
}

class GameApp {
 public:
  // The desktop window, made by the entry when no view exists yet.
  static constexpr const char* kWindowTitle = "Fizzlemoor";
  static constexpr int kWindowWidth = 532;
  static constexpr int kWindowHeight = 852;
  static constexpr float kDesignWidth = 720;
  static constexpr float kDesignHeight = 1280;
  static constexpr float kFrameInterval = 1.0f / 60.0f;

  /// Frame buffer the view is made with: 8 bits each of red, green, blue and alpha, 24-bit depth,
  /// 8-bit stencil.
  struct FrameBufferAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
  };
  static FrameBufferAttrs getFrameBufferAttrs() { return {}; }

  /// The resource folders in the order they are searched (the resource root comes last).
  static const std::vector<std::string>& getSearchPaths();

  GameApp() = default;
  /// Stops the lives timer if it still runs (it saves the calendar).
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  /// The scene run at launch; until one is set, an empty scene is run (one log line).
  void setFirstSceneFactory(std::function<fz::Scene*()> factory) { mFirstSceneFactory = std::move(factory); }

  /// Launch: display settings, search order, seed, lives timer, first scene. False when no first
  /// scene could be made (an empty scene runs instead).
  bool applicationDidFinishLaunching();
  /// The frame loop stops, the music pauses and the lives timer saves the calendar.
  void applicationDidEnterBackground();
  /// The frame loop and the lives timer (which credits the time away) start again; the music
  /// stays paused until a scene starts its own.
  void applicationWillEnterForeground();

 private:
  std::function<fz::Scene*()> mFirstSceneFactory;
};
