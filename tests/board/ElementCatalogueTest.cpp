// The element catalogue: map ids to types at the edges of every range, pictures, animation
// numbers and the colour rule every link uses.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/Box.h"
#include "board/KernelGame.h"
#include "board/LineBarrier.h"

// Checks the fixed tables that tie a map id to an element type, and a type to its pictures,
// animation number, family and colour. The first tests call static KernelGame functions with plain
// numbers and need no board. The later ones use the ElementBoxes fixture, because Box::create and
// LineBarrier::create load pictures and give null when one is missing. Type numbers link it all:
// id 11 becomes type 18, whose picture is red.png and which matches types 13 and 8.
TEST(ElementCatalogue, MapIdsMapToTypesAtTheEdgesOfEachRange) {
  struct Case { int id, type; };
  const Case cases[] = {
      {-1, 0}, {0, 2}, {1, 1}, {2, 0}, {5, 0},                 // holes; 2..5 place nothing
      {6, 13}, {10, 17}, {11, 18}, {15, 22}, {16, 0}, {19, 0},  // soda, jelly
      {20, 4}, {21, 5}, {22, 0}, {29, 0},                       // syrup
      {30, 26}, {33, 29}, {34, 0}, {39, 0}, {40, 7}, {41, 0},   // sugar, monster
      {50, 25}, {60, 30}, {69, 0},                              // package, cowhide
      {70, 31}, {71, 33}, {72, 32}, {73, 34}, {74, 0},          // walls: right, top, right x2, top x2
      {79, 0}, {80, 8}, {84, 12}, {85, 0},                      // bears
      {99, 0}, {100, 3}, {101, 23}, {102, 0}, {1000, 0}};       // jam, peanut
  // EXPECT rather than ASSERT lets the loop go on, so one run reports every id that maps wrongly.
  for (const Case& c : cases) EXPECT_EQ(KernelGame::getElementTypeByTMX(c.id), c.type) << "map id " << c.id;
}

// -1 means no animation, since 0 is a real number, the one for type 4. The offset from type to
// number differs by family: 13 gives 11, but 18 gives 17. Walls go by strength, not edge, so 31
// and 33 share 28 while 32 and 34 share 29.
TEST(ElementCatalogue, AnimationNumbersOnlyForRemovableThings) {
  struct Case { int type, anim; };
  const Case cases[] = {{3, -1}, {4, 0},   {5, 1},   {6, -1},  {7, -1},  {8, 6},   {12, 10},
                        {13, 11}, {17, 15}, {18, 17}, {22, 21}, {23, 42}, {24, -1}, {25, 22},
                        {26, -1}, {29, -1}, {30, -1}, {31, 28}, {32, 29}, {33, 28}, {34, 29},
                        {35, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}};
  for (const Case& c : cases) EXPECT_EQ(KernelGame::getAnimationTypeByBoxType(c.type), c.anim) << "type " << c.type;
}

// In this table only bears, sodas, jellies and the peanut have a linked picture, named like the
// plain one with a 2 before the extension. Types outside the catalogue, such as 35 and -5, give an
// empty name.
TEST(ElementCatalogue, PicturesAndLinkedPictures) {
  struct Case { int type; const char* image; const char* linked; };
  const Case cases[] = {
      {0, "", ""}, {1, "", ""}, {2, "", ""}, {3, "guoJiangPZ.png", ""}, {4, "syrup1.png", ""},
      {5, "syrup2.png", ""}, {6, "", ""}, {7, "monster_blink_1.png", ""},
      {8, "red_bear.png", "red_bear2.png"}, {12, "purple_bear.png", "purple_bear2.png"},
      {13, "red_soda.png", "red_soda2.png"}, {15, "blue_soda.png", "blue_soda2.png"},
      {18, "red.png", "red2.png"}, {21, "green.png", "green2.png"}, {22, "purple.png", "purple2.png"},
      {23, "qh_huasheng.png", "qh_huasheng2.png"}, {24, "ice.png", ""}, {25, "package.png", ""},
      {26, "sugar1.png", ""}, {29, "sugar4.png", ""}, {30, "cowhide.png", ""},
      {31, "single_line.png", ""}, {32, "double_line.png", ""}, {33, "single_line.png", ""},
      {34, "double_line.png", ""}, {35, "", ""}, {-5, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(KernelGame::getImageNameByType(c.type), c.image) << "type " << c.type;
    EXPECT_EQ(KernelGame::getImageOfBoxSelect(c.type), c.linked) << "type " << c.type;
  }
}

TEST(ElementCatalogue, TypeFamilies) {
  // Running through all types from 0 to 34 also proves that each family check rejects its
  // neighbours, for example 12 against 13.
  for (int t = 0; t <= 34; ++t) {
    EXPECT_EQ(KernelGame::isBearBoxType(t), t >= 8 && t <= 12) << t;
    EXPECT_EQ(KernelGame::isSodaBoxType(t), t >= 13 && t <= 17) << t;
    EXPECT_EQ(KernelGame::isJellyBoxType(t), t >= 18 && t <= 22) << t;
  }
}

// The peanut needs no special case: 23 - 18 is 5 and 23 - 13 is 10, while 23 - 8 is 15 and fails.
// Renumbering a type would therefore change what it links with.
TEST(ElementCatalogue, ColourMatchIsEqualOrFiveOrTenApart) {
  struct Case { int a, b; bool same; };
  const Case cases[] = {
      {18, 13, true}, {18, 8, true}, {13, 8, true},    // red jelly, soda and bear
      {22, 17, true}, {12, 22, true},                 // purple
      {18, 19, false}, {8, 9, false}, {13, 19, false},  // red against yellow
      {23, 18, true}, {23, 13, true}, {23, 23, true},   // the peanut matches red jelly and soda
      {23, 8, false}, {23, 19, false}, {23, 22, false}, // ... and nothing else
      {18, 18, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(KernelGame::isSameTypeOfTwoType(c.a, c.b), c.same) << c.a << " / " << c.b;
    // The swapped call shows that the order of the two types does not matter.
    EXPECT_EQ(KernelGame::isSameTypeOfTwoType(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

class ElementBoxes : public boardtest::BoardTest {};

TEST_F(ElementBoxes, SameColourOnElementsAndMissingElements) {
  Box* redJelly = Box::create(0, 0, 18);
  Box* redSoda = Box::create(0, 1, 13);
  Box* redBear = Box::create(0, 2, 8);
  Box* peanut = Box::create(0, 3, 23);
  Box* yellow = Box::create(0, 4, 19);
  // A null element never matches, so without this check a failed create could let the yellow
  // expectation below pass for the wrong reason.
  ASSERT_TRUE(redJelly && redSoda && redBear && peanut && yellow);
  EXPECT_TRUE(KernelGame::isSameTypeOfTwoBox(redJelly, redSoda));
  EXPECT_TRUE(KernelGame::isSameTypeOfTwoBox(redBear, redJelly));
  EXPECT_TRUE(KernelGame::isSameTypeOfTwoBox(peanut, redJelly));
  EXPECT_FALSE(KernelGame::isSameTypeOfTwoBox(redJelly, yellow));
  EXPECT_FALSE(KernelGame::isSameTypeOfTwoBox(redJelly, nullptr));
  // Two missing elements do not match either, although the pointers are equal.
  EXPECT_FALSE(KernelGame::isSameTypeOfTwoBox(nullptr, nullptr));
}

TEST_F(ElementBoxes, CreateSetsCellTypeDrawingOrderAndAnchor) {
  Box* bear = Box::create(3, 5, 10);
  ASSERT_NE(bear, nullptr);
  EXPECT_EQ(bear->getBoxType(), 10);
  EXPECT_EQ(bear->getBoxRow(), 3);
  EXPECT_EQ(bear->getBoxCol(), 5);
  EXPECT_EQ(bear->getLocalZOrder(), 10);
  EXPECT_EQ(bear->getAnchorPoint(), fz::Vec2(0.5f, 0));
  EXPECT_EQ(bear->getBoxEffect(), 0);
  EXPECT_EQ(bear->getTempBoxEffect(), 0);
  EXPECT_EQ(bear->getBombNum(), 1);
  EXPECT_EQ(bear->getResourceName(), "blue_bear.png");
  ASSERT_NE(bear->getBearLabel(), nullptr);
  EXPECT_EQ(bear->getBearLabel()->getPosition(), fz::Vec2(78 - 20, 10));
  // A count below zero is shown as 0.
  bear->refreshBearLabel(-2);
  EXPECT_EQ(bear->getBearLabelText(), "0");
  bear->setBearNum(4);
  // The label is rewritten from the stored bear number, here 4, replacing the 0 shown before.
  bear->recoverBearLabel();
  EXPECT_EQ(bear->getBearLabelText(), "4");
  Box* jelly = Box::create(0, 0, 20);
  ASSERT_NE(jelly, nullptr);
  // A jelly has no count label, so code handling elements of mixed types must expect null here.
  EXPECT_EQ(jelly->getBearLabel(), nullptr);
}

TEST_F(ElementBoxes, MissingPictureGivesNoElement) {
  // The names have to be set before makeResources(), which takes no arguments and leaves these
  // pictures out.
  mMissingArr = {"green.png", "double_line.png"};
  makeResources();
  boardtest::LogCapture log;
  EXPECT_EQ(Box::create(0, 0, 21), nullptr);
  EXPECT_TRUE(log.contains("green.png"));
  // Type 20 still loads, so the failure belongs to the one missing picture and not to the whole
  // setup.
  EXPECT_NE(Box::create(0, 0, 20), nullptr);
  EXPECT_EQ(LineBarrier::create(32, 2), nullptr);
  EXPECT_NE(LineBarrier::create(31, 1), nullptr);
}

TEST_F(ElementBoxes, WallsTakeTheirEdgeFromTheType) {
  struct Case { int type, life, dir; float rotation; };
  // Life is passed in by the caller, while direction and rotation follow from the type alone: 31
  // and 32 give direction 2 unrotated, 33 and 34 give direction 0 turned by 90.
  const Case cases[] = {{31, 1, 2, 0}, {32, 2, 2, 0}, {33, 1, 0, 90}, {34, 2, 0, 90}};
  for (const Case& c : cases) {
    LineBarrier* wall = LineBarrier::create(c.type, c.life);
    ASSERT_NE(wall, nullptr) << c.type;
    EXPECT_EQ(wall->getLineDir(), c.dir) << c.type;
    EXPECT_EQ(wall->getLife(), c.life) << c.type;
    EXPECT_EQ(wall->getRotation(), c.rotation) << c.type;
  }
}
