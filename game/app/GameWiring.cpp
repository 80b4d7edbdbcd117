#include "GameWiring.h"

#include <cstddef>

#include "FirstScene.h"
#include "engine/core/Director.h"
#include "engine/io/TextureCache.h"
#include "events/EventWindows.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"
#include "screens/MainScene.h"

namespace GameWiring {
namespace {
// Large pictures: 512 KiB of pixels and up (backgrounds and map pages at 3.5 MiB, sheets, the title's
// logo frames, big dialog frames). Buttons and small frames below it stay loaded, so the screens
// loaded ahead open without a wait.
constexpr size_t kLargePictureBytes = 512u << 10;
}  // namespace

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The title wins over the program's demo scene (priority 0).
  static const FirstSceneRegistrar title(10, [] { return MainScene::createScene(); });
  GameScene::installFrontLinks();
  NewGuide::installHooks();
  EventWindows::install();
  // Large pictures stay in memory only while a scene holds them (checked at the end of every
  // update); the map reads its pages ahead of the scroll, so none is read on the spot when drawn.
  fz::TextureCache::getInstance()->setLargePictureBytes(kLargePictureBytes);
  fz::Director::getInstance()->setAfterUpdateHook([] { fz::TextureCache::getInstance()->unloadUnused(); });
}

}  // namespace GameWiring
