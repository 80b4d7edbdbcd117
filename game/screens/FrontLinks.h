// The front end's doors into screens that other parts of the game own: the level scene, the play
// dialog, the daily reward, the Spring event, the gift package and the rating dialog. Each door
// has a factory that the owning screen installs (once, at start-up); until one is installed the
// door logs that it is closed and the caller carries on as if the window had been dismissed.
#pragma once
#include <functional>
#include <string>

namespace fz {
class Node;
class Scene;
}  // namespace fz

class FrontLinks {
 public:
  /// Makes the scene of the current level (PlayerInfo's current level and its data are set).
  using SceneFactory = std::function<fz::Scene*()>;
  /// Makes a window to add above `parent`; nullptr when it cannot be made.
  using LayerFactory = std::function<fz::Node*()>;

  enum class Window { PlayDialog, DailyReward, SpringEvent, GiftPackage, RateDialog, Count };

  static void setLevelSceneFactory(SceneFactory factory);
  static void setWindowFactory(Window window, LayerFactory factory);

  /// The level scene, or nullptr (logged) while no factory is installed.
  static fz::Scene* createLevelScene();
  /// Adds the window above everything in parent (name = the window's name); the added node or
  /// nullptr (logged) when no factory is installed or it made nothing.
  static fz::Node* openWindow(Window window, fz::Node* parent, int zOrder);
  /// True while a window of that kind is a child of parent.
  static bool isWindowOpen(Window window, const fz::Node* parent);
  static std::string getWindowName(Window window);
};
