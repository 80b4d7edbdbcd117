// A link the tutorial refuses is answered where the player can see it: drawn over the right
// cells but from the other end, it makes no move, and on release a flash runs back along it to
// the first cell while the finger's route starts again there at once.
#include <cmath>
#include <string>

#include "GuideTestSupport.h"
#include "board/Box.h"
#include "board/GameMap.h"
#include "engine/scene/Sprite.h"
#include "level/GameInfo.h"
#include "level/GameScene.h"
#include "level/NewGuide.h"

namespace guidetest {
namespace {

/// The refused link's flash on a cell: a child picture of the cell's element.
bool flashes(Box* box) {
  if (!box) return false;
  for (fz::Node* child : box->getChildren()) {
    auto* s = dynamic_cast<fz::Sprite*>(child);
    if (s && s->getResourceName() == "box_shadow.png") return true;
  }
  return false;
}

}  // namespace

TEST_F(GuideTest, ALinkFromTheWrongEndSpringsBackAndTheFingerStartsAgain) {
  ASSERT_TRUE(openLevel(2));
  NewGuide* g = showGuide();
  ASSERT_NE(g, nullptr);
  const std::vector<Coord> path = GameScene::getGameMap()->getGuidePath();
  ASSERT_GE(path.size(), 3u);
  const int moves = GameInfo::getGameInfo()->getMoves();

  std::vector<std::pair<int, int>> backwards;
  for (auto it = path.rbegin(); it != path.rend(); ++it) backwards.emplace_back(it->row, it->col);
  drag(backwards);

  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), moves) << "the tutorial took no move";
  for (const Coord& cell : path) EXPECT_TRUE(flashes(boxAt(cell.row, cell.col))) << cell.row << "," << cell.col;
  ASSERT_TRUE(g->getFinger()->isVisible());
  fz::Sprite* finger = g->getFinger();
  fz::Vec2 tip = finger->getParent()->convertToWorldSpace(finger->getPosition());
  fz::Vec2 first = g->getFingerPointArr().front();
  EXPECT_LT(std::hypot(tip.x - first.x, tip.y - first.y), 8) << "the route starts again from the first cell";

  tick(1.0f);
  for (const Coord& cell : path) EXPECT_FALSE(flashes(boxAt(cell.row, cell.col))) << "the flash goes";
  // The link from the right end is still taken.
  std::vector<std::pair<int, int>> forwards;
  for (const Coord& c : path) forwards.emplace_back(c.row, c.col);
  drag(forwards);
  EXPECT_EQ(GameInfo::getGameInfo()->getMoves(), moves - 1);
}

}  // namespace guidetest
