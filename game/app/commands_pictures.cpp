// Script command `pictures`: which of the map's pages are in memory, and how many pictures had
// to be read on the spot, as {"pictures":{"mapPages":"RR.......","mapLateReads":0,"lateReads":3}}.
// mapPages has one letter per page from the bottom (R: in memory, .: unloaded) and is null off the
// map; mapLateReads counts pages that came into view before their read ahead had delivered them;
// lateReads counts every picture read when it was drawn or asked for (a first draw of a large
// picture, or one that was let go).
#include <string>
#include <vector>

#include "ScriptArgs.h"
#include "ScriptRegistry.h"
#include "engine/render/Texture.h"
#include "screens/LevelsScene.h"

namespace {

const ScriptCommandRegistrar kPictures("pictures", [](ScriptContext& ctx, const std::vector<std::string>& a) {
  if (a.size() != 1) return ScriptArgs::usage(ctx, "pictures");
  std::string pages = "null", pageLate = "null";
  if (LevelsScene* map = LevelsScene::getRunning()) {
    const MapPages& p = map->getPages();
    pages = "\"";
    for (size_t i = 0; i < p.size(); ++i) pages += p.isResident(i) ? 'R' : '.';
    pages += "\"";
    pageLate = std::to_string(p.getLateReads());
  }
  ctx.printJson("{\"pictures\":{\"mapPages\":" + pages + ",\"mapLateReads\":" + pageLate +
                ",\"lateReads\":" + std::to_string(fz::Texture::getLateReadCount()) + "}}");
  return 0;
});

}  // namespace
