// Clipping: children's triangles cut to the node's rectangle, with texture coordinates following
// the cut, in the node's (possibly scaled or turned) space.
#include <cmath>
#include <vector>

#include "WidgetFixture.h"

using namespace fz;

namespace {
class ClippingRectNodeTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    writePng("square.png", 100, 100);
  }
  /// A 100 x 100 sprite with its bottom-left corner at (x, y) in the clipper.
  Sprite* square(Node* parent, float x, float y) {
    Sprite* s = Sprite::create("square.png");
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
  }
  static float area(const RenderQueue& q) {
    const auto& v = q.getVertices();
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
      a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 1].y - v[i].y) * (v[i + 2].x - v[i].x)) / 2;
    return a;
  }
};
}  // namespace

TEST_F(ClippingRectNodeTest, ChildrenAreCutToTheRegion) {
  struct Case {
    const char* name;
    Vec2 childAt;
    float area;
    Rect bounds;
  };
  // Region (0, 0, 100, 50) in a clipper at (200, 200).
  const std::vector<Case> cases = {
      {"inside the width, cut at the top", {0, 0}, 5000, Rect(200, 200, 100, 50)},
      {"half off to the right", {50, 0}, 2500, Rect(250, 200, 50, 50)},
      {"corner overlap", {50, 25}, 50 * 25, Rect(250, 225, 50, 25)},
      {"outside", {150, 0}, 0, Rect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 100, 50));
    clip->setPosition(200, 200);
    scene->addChild(clip);
    square(clip, c.childAt.x, c.childAt.y);
    RenderQueue q = drawn(clip);
    EXPECT_NEAR(area(q), c.area, 0.5);
    if (c.area > 0) {
      Rect b = bounds(q);
      EXPECT_NEAR(b.getMinX(), c.bounds.getMinX(), 1e-3);
      EXPECT_NEAR(b.getMaxX(), c.bounds.getMaxX(), 1e-3);
      EXPECT_NEAR(b.getMinY(), c.bounds.getMinY(), 1e-3);
      EXPECT_NEAR(b.getMaxY(), c.bounds.getMaxY(), 1e-3);
    } else {
      EXPECT_TRUE(q.getVertices().empty());
    }
    clip->removeFromParent();
  }
}

TEST_F(ClippingRectNodeTest, TextureCoordinatesFollowTheCut) {
  ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 100, 50));
  scene->addChild(clip);
  square(clip, 0, 0);
  RenderQueue q = drawn(clip);
  ASSERT_FALSE(q.getVertices().empty());
  for (const Vertex& v : q.getVertices()) {
    EXPECT_NEAR(v.u, v.x / 100, 1e-5);
    EXPECT_NEAR(v.v, 1 - v.y / 100, 1e-5);
    EXPECT_LE(v.y, 50 + 1e-4);
  }
}

TEST_F(ClippingRectNodeTest, RegionFollowsTheNodesTransform) {
  ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 50, 50));
  clip->setScale(2);  // the region covers 100 x 100 on screen
  scene->addChild(clip);
  Sprite* s = square(clip, 0, 0);
  s->setScale(0.5f);  // the whole child is 50 x 50 in the clipper: inside
  EXPECT_NEAR(area(drawn(clip)), 10000, 0.5);
  clip->setRotation(45);
  EXPECT_NEAR(area(drawn(clip)), 10000, 0.5) << "turning both together clips nothing";
  s->setScale(1);
  EXPECT_NEAR(area(drawn(clip)), 10000, 0.5) << "a child twice the region is cut to it";
}

TEST_F(ClippingRectNodeTest, DisabledOrHiddenClippers) {
  ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 10, 10));
  scene->addChild(clip);
  square(clip, 0, 0);
  clip->setClippingEnabled(false);
  EXPECT_NEAR(area(drawn(clip)), 10000, 0.5);
  clip->setVisible(false);
  EXPECT_TRUE(drawn(clip).getVertices().empty());
}

TEST_F(ClippingRectNodeTest, WidgetsScrolledOutOfTheRegionCannotBePressed) {
  ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 100, 100));
  clip->setPosition(100, 100);
  scene->addChild(clip);
  int clicks = 0, items = 0;
  Button* b = Button::create("square.png");
  b->setPosition(50, 100);  // spans y 50..150 in the clipper: its lower half is shown
  b->addClickEventListener([&](Ref*) { ++clicks; });
  clip->addChild(b);
  auto* item = MenuItemImage::create("square.png", "", [&](Ref*) { ++items; });
  item->setPosition(100, 20);  // spans x 50..150, y -30..70: its left half is shown
  Menu* menu = Menu::create(item);
  menu->setPosition(0, 0);
  clip->addChild(menu);

  tap(120, 230);  // on the button, but above the region
  EXPECT_EQ(clicks, 0);
  tap(120, 190);
  EXPECT_EQ(clicks, 1);
  tap(230, 120);  // on the item, right of the region
  EXPECT_EQ(items, 0);
  tap(180, 120);
  EXPECT_EQ(items, 1);
}
