#include "GameWiring.h"

#include "FirstScene.h"
#include "events/EventWindows.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"
#include "screens/MainScene.h"

namespace GameWiring {

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The title wins over the program's demo scene (priority 0).
  static const FirstSceneRegistrar title(10, [] { return MainScene::createScene(); });
  GameScene::installFrontLinks();
  NewGuide::installHooks();
  EventWindows::install();
}

}  // namespace GameWiring
