#include "GameWiring.h"

#include <cstddef>

#include "FirstScene.h"
#include "engine/core/Director.h"
#include "engine/io/TextureCache.h"
#include "events/EventWindows.h"
#include "level/ButtonFocus.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"
#include "screens/MainScene.h"

namespace GameWiring {
namespace {
// Large pictures: 512 KiB of pixels and up (backgrounds and map pages at 3.5 MiB, sheets, the title's
// logo frames, big dialog frames). Buttons and small frames below it stay loaded, so the screens
// loaded ahead open without a wait.
constexpr size_t kLargePictureBytes = 512u << 10;
constexpr int kFramesBetweenLooks = 15;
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
  // Tab, the arrows and Space reach every screen's buttons.
  buttonfocus::install();
  // Large pictures stay in memory only while a scene holds them (checked at the end of every
  // update); the map reads its pages ahead of the scroll, so none is read on the spot when drawn.
  fz::TextureCache::getInstance()->setLargePictureBytes(kLargePictureBytes);
  // The look over the cache runs when the scene changes (the old scene's pictures go before the new
  // one is first drawn) and every quarter second of frames otherwise, not on every frame of play.
  fz::Director::getInstance()->setAfterUpdateHook([] {
    buttonfocus::afterUpdate();
    static const fz::Scene* last = nullptr;
    static int frames = 0;
    const fz::Scene* now = fz::Director::getInstance()->getRunningScene();
    if (now == last && ++frames < kFramesBetweenLooks) return;
    last = now;
    frames = 0;
    fz::TextureCache::getInstance()->unloadUnused();
  });
}

}  // namespace GameWiring
