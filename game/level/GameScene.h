// The scene one level is played in. It builds the background, the board, the goal display and the
// booster bar, takes the life of the attempt, starts the intro, and then serves as the level's
// switchboard: the custom events by which the board and the dialogs ask for the next window, the
// back key that opens the pause dialog, and static access to the level's main layers (all null
// while no level scene exists).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "level/LevelListener.h"

namespace fz {
class EventListenerCustom;
}
class GameMap;
class GameInfo;
class GameProp;

class GameScene : public fz::Layer {
 public:
  static constexpr int kZBackground = 0;
  static constexpr int kZMap = 4097;
  static constexpr int kZProp = 4098;
  static constexpr int kZInfo = 4099;
  static constexpr int kZGuide = 4100;
  static constexpr int kZDialog = 69888;

  /// A new scene holding a new level layer for the current level; nullptr (logged) when the level
  /// cannot be built (no record, a missing or broken map): no life is taken then.
  static fz::Scene* createScene();
  /// The same on any map file; without the intro the goals show at once and the back key is live
  /// (the harness opens boards this way).
  static fz::Scene* createScene(const std::string& mapFile, bool withIntro);
  static GameScene* create();
  static GameScene* create(const std::string& mapFile, bool withIntro);
  bool init() override;
  ~GameScene() override;
  void initUI();
  void onEnter() override;
  void onExit() override;

  static GameScene* getGameScene() { return mGameScene; }
  static fz::Scene* getScene() { return myGameScene; }
  static GameMap* getGameMap() { return mMapLayer; }
  static GameInfo* getGameInfo() { return mGameInfo; }
  static GameProp* getGameProp() { return mGameProp; }
  /// The tutorial overlay while one is up, else nullptr.
  static fz::Node* getNewGuide() { return mNewGuide; }

  /// The Spring event's next board slides in (every cell of the old one holds jam).
  static void setGameMap();

  // ----- custom events (none carries a payload)
  void showTargetDialog(fz::EventCustom* event);
  void showNewGuide(fz::EventCustom* event);
  void clearNewGuide(fz::EventCustom* event);
  void showCoinDialog(fz::EventCustom* event);
  void showWinDialog(fz::EventCustom* event);
  void refreshGameCoin(fz::EventCustom* event);
  void refreshProp(fz::EventCustom* event);
  void addCustomEventListeners();
  void removeCustomEventListeners();

  void onKeyReleased(fz::KeyCode code, fz::Event* event);

  /// The picture behind the board: "Spring_Game_bg.jpg" in the event mode, else
  /// "game_bg_%d.jpg" with (level - 1) / 25 + 1.
  static std::string getBackgroundName(int level, bool eventMode);

  /// Makes the tutorial overlay; installed by the tutorial. Without one a level whose tutorial is
  /// due plays without it.
  using GuideFactory = std::function<fz::Node*()>;
  static void setNewGuideFactory(GuideFactory factory);

  /// Installs the level scene and the play dialog into the front end's doors (the map's level
  /// icons and the title's shortcuts open them) and the harness's board opening.
  static void installFrontLinks();

 private:
  static GameScene* mGameScene;
  static fz::Scene* myGameScene;
  static GameMap* mMapLayer;
  static GameInfo* mGameInfo;
  static GameProp* mGameProp;
  static fz::Node* mNewGuide;

  // What the board tells this level: the booster bar, the tutorial, the goal display's verdict
  // and pictures, and the end windows and pause the goal display opens.
  LevelListener mListener;
  std::string mMapFile;
  bool mWithIntro = true;
  std::vector<fz::EventListenerCustom*> mListenerArr;
};
