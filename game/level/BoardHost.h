// Opens a level's board without the level scene: the board layer and the play state in a plain
// scene, reached through the same accessors (GameMap::getGameMap, GameInfo::getGameInfo), the
// board told through a plain listener. The script harness and the tests open levels and custom
// maps with it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardListener.h"
#include "values/LevelData.h"

namespace fz {
class Scene;
}

class BoardHost {
 public:
  /// Fields that replace the record's for the next board opened.
  struct Overrides {
    std::optional<std::vector<ShowElem>> show;
    std::optional<std::vector<Target>> targets;
    std::optional<int> moves;
    bool empty() const { return !show && !targets && !moves; }
  };

  /// Makes `level` current with its catalogue record (overridden by `overrides`) and opens its
  /// board "level%d.tmx". False and a reason when the record or the map is refused.
  static bool openLevel(int level, const Overrides& overrides, std::string* error);
  /// Opens a board from any map file as the current level: with the current record when a level
  /// was opened before, else a plain record of level 1 (no tutorial, 20 moves, the five plain
  /// colours at equal weight, no goals); `overrides` replace its fields.
  static bool openMap(const std::string& file, const Overrides& overrides, std::string* error);

  /// Makes the scene that hosts a board from its map file (the level scene installs one); without
  /// one the board opens in a plain scene. The factory answers nullptr when the board fails.
  static void setSceneFactory(std::function<fz::Scene*(const std::string& file)> factory);

  /// What a board opened in a plain scene tells: the player's sound and motion switches and
  /// stock, the current record, the live goal display's goals and moves (counts shown at once,
  /// no flying picture), the host told through the bridge; no verdict, no shuffle, no booster,
  /// no tutorial. The level scene's listener builds on it.
  class PlainListener : public BoardListener {
   public:
    bool soundEffectsOn() override;
    bool reducedMotion() override;
    const Goals* goals() override;
    const LevelData* levelRecord() override;
    bool rewardsRunning() override;
    fz::Node* goalDisplay() override;
    void moveSpent() override;
    void cycleStarted() override;
    void goalProgress(int type, int n) override;
    void goalShown(int type, int n) override;
    void monsterSpread() override;
    void peanutsOnBoard(int n) override;
    void boosterSpent(int id) override;
    void collected(const fz::Vec2& world, int type) override;
    void reportHost(int message) override;
  };
  /// The listener boards opened in a plain scene get from now on (tests record with one);
  /// nullptr: a PlainListener.
  static void setPlainListener(BoardListener* listener);

  /// Loads the four element sheets when they are not loaded yet.
  static void loadBoardSheets();

 private:
  static bool openBoard(const std::string& file, std::string* error);
};
