// Action timing and composition: what the game's animations and its elimination cycle rely on.
#include <cmath>

#include "EngineFixture.h"

using namespace fz;

namespace {
// Runs actions on nodes in a live scene, steps the director frame by frame, and checks where the
// nodes end up, how often callbacks fired and how many actions are left. Expected values come from
// frame arithmetic: a duration times 60 gives the frame on which a part must end. Several cases
// change the action list from inside a running callback, which the stepping code has to survive.
// The easing curves are plain functions and are compared with their formulas without a scene.
class ActionsTest : public EngineTest {};
}  // namespace

TEST_F(ActionsTest, SequenceFiresCallbackExactlyAtTheEndOfThePartBeforeIt) {
  Node* n = Node::create();
  scene->addChild(n);
  int firedAtFrame = -1;
  int frame = 0;
  n->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)),
                                CallFunc::create([&] { firedAtFrame = frame; }),
                                ScaleTo::create(0.2f, 2.0f)));
  // The callback reads frame by reference, so it records the number of the tick that called it.
  // The move ends on tick 30 and the callback must fire in that same tick; the scaling then takes
  // 12 more, well inside the 60.
  for (frame = 1; frame <= 60; ++frame) frames(1);
  EXPECT_EQ(firedAtFrame, 30);  // 0.5 s at 60 frames a second
  EXPECT_FLOAT_EQ(n->getPositionX(), 100);
  EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
  // A finished action has to leave the node by itself, or finished animations would pile up and
  // still count as running.
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, PartsOfOneLongStepAllRunInOrder) {
  Node* n = Node::create();
  scene->addChild(n);
  std::string log;
  n->runAction(Sequence::create(CallFunc::create([&] { log += "a"; }), DelayTime::create(0.1f),
                                CallFunc::create([&] { log += "b"; }), DelayTime::create(0.1f),
                                CallFunc::create([&] { log += "c"; })));
  // The parts last 0.2 s together, so this single tick passes both delays and all three callbacks.
  // Callbacks have no duration of their own and must not be skipped when a step jumps past them.
  Director::getInstance()->tick(1.0f);  // one long frame covers everything
  EXPECT_EQ(log, "abc");
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
  Node* n = Node::create();
  scene->addChild(n);
  // The move ends after 15 frames while the turn is half done, 90 * 0.25 / 0.5 = 45 degrees. The
  // finished move must hold its end position for the remaining 15 frames.
  auto* s = Spawn::create(MoveTo::create(0.25f, Vec2(10, 10)), RotateBy::create(0.5f, 90));
  EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
  n->runAction(s);
  frames(15);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
  EXPECT_NEAR(n->getRotation(), 45, 0.01);
  frames(15);
  EXPECT_NEAR(n->getRotation(), 90, 0.01);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsItsInnerActionTheGivenTimes) {
  Node* n = Node::create();
  scene->addChild(n);
  int count = 0;
  n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 3));
  // One round takes 0.1 s, which is 6 frames: nothing has fired after 5, and the next frame fires
  // the first. The 60 frames after that would have room for ten more rounds, so a count of 3 shows
  // that the repeat stopped.
  frames(5);
  EXPECT_EQ(count, 0);
  frames(1);
  EXPECT_EQ(count, 1);
  frames(60);
  EXPECT_EQ(count, 3);
}

TEST_F(ActionsTest, RepeatForeverNeverEndsAndKeepsTime) {
  Node* n = Node::create();
  scene->addChild(n);
  int count = 0;
  auto* forever = RepeatForever::create(
      Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++count; })));
  EXPECT_FALSE(forever->isDone());
  n->runAction(forever);
  // 600 frames at 30 a round give 20. If each round lost one frame at its end, a round would take
  // 31 frames and the count would be 19.
  frames(60 * 10);
  EXPECT_EQ(count, 20);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, StoppingActionsStopsTheirCallbacks) {
  Node* n = Node::create();
  scene->addChild(n);
  bool fired = false;
  n->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { fired = true; })));
  // Stops half way through the delay of 12 frames, then runs long past the moment the callback was
  // due.
  frames(6);
  n->stopAllActions();
  frames(60);
  EXPECT_FALSE(fired);
}

TEST_F(ActionsTest, CallbackThatStopsItsOwnSequenceEndsIt) {
  Node* n = Node::create();
  scene->addChild(n);
  bool after = false;
  // The first callback clears the node's actions while the sequence is still being stepped.
  // Neither part has a duration, so the second would be due in the same tick; the sequence must
  // notice that it was stopped before it goes on.
  n->runAction(Sequence::create(CallFunc::create([&] { n->stopAllActions(); }),
                                CallFunc::create([&] { after = true; })));
  frames(2);
  EXPECT_FALSE(after);
}

TEST_F(ActionsTest, RemoveSelfInASequenceDetachesTheNodeSafely) {
  Node* n = Node::create();
  scene->addChild(n);
  bool after = false;
  // The node leaves the scene on frame 6. Nothing here retains it, so the test looks at the
  // scene's child count afterwards and does not touch n.
  n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                CallFunc::create([&] { after = true; })));
  frames(10);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_FALSE(after);  // the cleanup of the removal stopped the rest
}

TEST_F(ActionsTest, ActionsWaitUntilTheNodeEntersTheScene) {
  Node* n = Node::create();
  // Without a parent, the node would be freed at the end of the first frame; this reference keeps
  // it until the release at the end.
  n->retain();
  n->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
  frames(10);
  // The 10 frames outside the scene are longer than the whole move, yet none of that time counts:
  // the 0.1 s begins when the node enters.
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  scene->addChild(n);
  frames(10);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
  n->release();
}

TEST_F(ActionsTest, PausedNodeFreezesItsActions) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  frames(30);
  // Paused at half time, 30 of 60 units. After resuming, the move needs its other 30 frames; it
  // does not jump ahead by the time spent paused.
  n->pause();
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 30, 0.01);
  n->resume();
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 60, 0.01);
}

TEST_F(ActionsTest, SpeedScalesTime) {
  Node* n = Node::create();
  scene->addChild(n);
  // Double speed fits the one-second move into 0.5 s, which is 30 frames.
  n->runAction(Speed::create(MoveBy::create(1.0f, Vec2(100, 0)), 2.0f));
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 100, 0.01);
}

TEST_F(ActionsTest, MovesOnOneNodeAddUp) {
  Node* n = Node::create();
  scene->addChild(n);
  // Both moves run at once and each must add its own share to the current position. If each wrote
  // its start plus its progress instead, the later one would wipe out the other's axis.
  n->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
  n->runAction(MoveBy::create(0.5f, Vec2(0, 20)));
  frames(30);
  EXPECT_NEAR(n->getPositionX(), 10, 0.01);
  EXPECT_NEAR(n->getPositionY(), 20, 0.01);
}

TEST_F(ActionsTest, JumpAndBezierEndWhereTheySay) {
  Node* a = Node::create();
  Node* b = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  // Two jumps in 0.5 s take 15 frames each, so frame 8 is close to the top of the first one.
  a->runAction(JumpTo::create(0.5f, Vec2(50, 0), 80, 2));
  // The first point is where the curve ends; the other two only bend it.
  BezierConfig c{Vec2(100, 100), Vec2(0, 200), Vec2(100, 200)};
  b->runAction(BezierTo::create(0.5f, c));
  frames(8);
  EXPECT_GT(a->getPositionY(), 10);  // in the air
  frames(30);
  EXPECT_NEAR(a->getPositionX(), 50, 0.01);
  EXPECT_NEAR(a->getPositionY(), 0, 0.01);
  EXPECT_NEAR(b->getPositionX(), 100, 0.01);
  EXPECT_NEAR(b->getPositionY(), 100, 0.01);
}

TEST_F(ActionsTest, FadeCascadesToChildren) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  parent->runAction(FadeTo::create(0.1f, 128));
  frames(10);
  // The fade writes the parent's own opacity. The child keeps its own 255, and just the displayed
  // value combines both: 255 * 128 / 255 = 128.
  EXPECT_EQ(parent->getOpacity(), 128);
  EXPECT_EQ(child->getOpacity(), 255);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(ActionsTest, ReversedSequencePlaysBackwards) {
  Node* n = Node::create();
  scene->addChild(n);
  auto* go = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(0, 10)));
  // The reversed half undoes the last move first: (0, -10), then (-10, 0). Four parts of 0.2 s
  // make 48 frames.
  n->runAction(Sequence::create(go, go->reverse()));
  frames(48);
  EXPECT_NEAR(n->getPositionX(), 0, 0.01);
  EXPECT_NEAR(n->getPositionY(), 0, 0.01);
}

TEST(EaseCurves, MatchTheStandardFormulasAtSamplePoints) {
  const double pi = 3.14159265358979323846;
  struct Case {
    const char* name;
    float (*fn)(float);
    double (*expect)(double);
  };
  // A lambda converts to a plain function pointer only without captures, so the formulas write pi
  // out instead of using the local one. The exponential formulas treat one end apart because 2^-10
  // is about 0.001, more than the tolerance of 1e-4.
  const Case cases[] = {
      {"sineIn", ease::sineIn, [](double t) { return 1 - std::cos(t * 3.14159265358979323846 / 2); }},
      {"sineOut", ease::sineOut, [](double t) { return std::sin(t * 3.14159265358979323846 / 2); }},
      {"sineInOut", ease::sineInOut, [](double t) { return -0.5 * (std::cos(3.14159265358979323846 * t) - 1); }},
      {"expoIn", ease::exponentialIn, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
      {"expoOut", ease::exponentialOut, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
      {"backIn", ease::backIn, [](double t) { return t * t * (2.70158 * t - 1.70158); }},
      {"backOut", ease::backOut, [](double t) { t -= 1; return t * t * (2.70158 * t + 1.70158) + 1; }},
      {"bounceOut", ease::bounceOut,
       [](double t) {
         // Four parabolas, each with its own centre and floor. For t = 0.5 the second applies: 0.5
         // - 1.5 / 2.75 is about -0.04545, and 7.5625 times its square plus 0.75 gives 0.765625.
         if (t < 1 / 2.75) return 7.5625 * t * t;
         if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
         if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
         t -= 2.625 / 2.75;
         return 7.5625 * t * t + 0.984375;
       }},
  };
  (void)pi;
  for (const Case& c : cases) {
    // The samples include both ends and reach all four arcs of the bounce: 0.25 lies in the first,
    // 0.5 and 0.7 in the second, 0.9 in the third and 1.0 in the last.
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.7, 0.9, 1.0}) {
      EXPECT_NEAR(c.fn(float(t)), c.expect(t), 1e-4) << c.name << " at " << t;
    }
  }
  // Elastic: the ends are exact and the out curve overshoots 1 early on.
  EXPECT_FLOAT_EQ(ease::elasticOut(0), 0);
  EXPECT_FLOAT_EQ(ease::elasticOut(1), 1);
  // By hand: 0.5 * sin(30 degrees) + 1 = 1.25, so the curve is a quarter past its target at a
  // tenth of the time.
  EXPECT_NEAR(ease::elasticOut(0.1f), std::pow(2, -1) * std::sin((0.1 - 0.075) * 2 * pi / 0.3) + 1, 1e-4);
  EXPECT_NEAR(ease::elasticIn(0.5f), -std::pow(2, -5) * std::sin((-0.5 - 0.075) * 2 * pi / 0.3), 1e-4);
  // The two rates are inverse powers: 0.5 squared is 0.25, and 0.25 to the power 1/2 is 0.5 again.
  EXPECT_NEAR(ease::rateIn(0.5f, 2), 0.25, 1e-6);
  EXPECT_NEAR(ease::rateOut(0.25f, 2), 0.5, 1e-6);
  // The in curve is the out curve mirrored in both time and value.
  EXPECT_NEAR(ease::bounceIn(0.3f), 1 - ease::bounceOut(0.7f), 1e-6);
}

TEST_F(ActionsTest, EasedActionEndsExactlyAtItsTarget) {
  Node* n = Node::create();
  scene->addChild(n);
  // The curve swings past 200 before it settles, so the exact comparison at the end depends on the
  // curve giving exactly 1 at t = 1. The 46 frames outlast the 30 of the move.
  n->runAction(EaseElasticOut::create(MoveTo::create(0.5f, Vec2(200, 0))));
  frames(6);
  frames(40);
  EXPECT_FLOAT_EQ(n->getPositionX(), 200);
}
