/*
 * Creating the dialog is enough to leave the level: init informs the host, then runs one sequence
 * on the dialog itself, whose last step opens the map.
 */
#include "level/replaceScene.h"

#include "engine/action/Actions.h"
#include "level/LevelCommon.h"
#include "player/HostBridge.h"

replaceScene* replaceScene::create() { return fz::createAuto<replaceScene>(); }

bool replaceScene::init() {
  if (!BaseDialog::init()) return false;
  blockBackKey();
  HostBridge::DialogTount(HostBridge::kMsgPauseMenu);
  HostBridge::hideNative("start");
  // MoveBy is relative, so the drop is 1200 units from wherever the dialog stands.
  runAction(fz::Sequence::create(createSquash(), fz::CallFunc::create([] { playEffect("replace_scene.mp3"); }),
                                 fz::MoveBy::create(0.3f, fz::Vec2(0, -1200)),
                                 fz::CallFunc::create([] { LevelCommon::replaceWithLevelMap(2); })));
  return true;
}
