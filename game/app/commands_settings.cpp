// `settings` prints the player's switches as the game reads them: the two sound switches with their
// levels (0-100, stored as music_volume and effect_volume), the comfort switches, the hints switch
// and the battery saver with the frame rate the director draws ambient animations at. `setstore`
// writes any of them by its stored key (is_play_music, is_play_effect, is_reduce_motion,
// is_quick_celebrate, is_show_hint, is_tap_link, is_one_switch, is_battery_saver; 0 or 1).
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "engine/core/Director.h"
#include "player/PlayerInfo.h"

namespace {

const ScriptCommandRegistrar kSettings("settings", [](ScriptContext& ctx, const std::vector<std::string>& a) {
  if (a.size() != 1) return ScriptArgs::usage(ctx, "settings");
  PlayerInfo* p = PlayerInfo::getInstance();
  ctx.printJson("{\"settings\":{\"music\":" + jsonBool(p->getMusicEnabled() != 0) +
                ",\"effects\":" + jsonBool(p->getEffectEnabled() != 0) +
                ",\"musicVolume\":" + std::to_string(p->getMusicVolume()) +
                ",\"effectsVolume\":" + std::to_string(p->getEffectVolume()) +
                ",\"reducedMotion\":" + jsonBool(p->getReducedMotion() != 0) +
                ",\"quickCelebrations\":" + jsonBool(p->getQuickCelebrations() != 0) +
                ",\"hints\":" + jsonBool(p->getHints() != 0) +
                ",\"tapToLink\":" + jsonBool(p->getTapToLink() != 0) +
                ",\"oneSwitch\":" + jsonBool(p->getOneSwitch() != 0) +
                ",\"switchTenths\":" + std::to_string(p->getSwitchTenths()) +
                ",\"batterySaver\":" + jsonBool(p->getBatterySaver() != 0) + ",\"ambientFrameRate\":" +
                std::to_string(fz::Director::getInstance()->getAmbientFrameRate()) + "}}");
  return 0;
});

}  // namespace
