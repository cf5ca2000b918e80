/*
 * Runs actions on nodes and checks on which frame each step fires, where the node ends up and
 * whether anything is left running. Time comes from a manual clock given to the Director, so a
 * test moves it by hand with advance() and the result does not depend on the machine's speed. A
 * test starts an action, advances in short frames or in one long frame, then reads the node's
 * state. The Director is a singleton shared by the tests, so the fixture sets it up before each
 * one and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"

namespace yr {
namespace {

// At this length 0.5 s spans 30 frames.
constexpr double kFrame = 1.0 / 60.0;

// The fixture's node already hangs under the running scene, so an action started on it steps with
// the next frame; on a detached node it would wait.
class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is set before the scene runs, so the scene starts on manual time.
        Director::getInstance().setClock(&clock);
        scene = Node::create();
        Director::getInstance().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // The reset runs while the clock is still set. The clock is a member of this fixture, so
        // the Director must drop its pointer to it before the fixture is destroyed.
        Director::getInstance().reset();
        Director::getInstance().setClock(nullptr);
    }
    // Advances one frame at a time and returns the number of the frame at which pred first
    // holds (0 when it never does within maxFrames).
    int framesUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int f = 1; f <= maxFrames; ++f) {
            Director::getInstance().advance(kFrame, kFrame);
            if (pred()) return f;
        }
        return 0;
    }
    // The total time is cut into steps of kFrame, so frames(29) runs 29 short frames, not one long
    // one.
    void frames(int n) { Director::getInstance().advance(n * kFrame, kFrame); }

    ManualClock clock;
    Node::Ptr scene;
    Node::Ptr node;
};

TEST_F(ActionTest, DelayMoveCallSequenceFiresAtExactFrames) {
    std::vector<std::pair<char, uint64_t>> calls;
    auto frameNow = [] { return Director::getInstance().frameIndex(); };
    // The frame index may already have moved before the test begins, so the expected frames are
    // offsets from this value.
    uint64_t start = frameNow();
    node->setPosition(10, 20);
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         calls.push_back({'a', frameNow()});
                                     }),
                                     MoveBy::create(0.25f, Vec2(100, 0)), CallFunc::create([&] {
                                         calls.push_back({'b', frameNow()});
                                     })));
    // After 29 frames the clock has moved 29 x 16667 = 483343 us, short of 500000, so neither call
    // has run and the move has not begun.
    frames(29);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    // Sixteen more make 45 frames, or 750015 us: just enough for the delay and the move together.
    frames(16);
    // A frame lasts 16667 us: 0.5 s is reached on frame 30, 0.75 s on frame 45.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair('a', start + 30));
    EXPECT_EQ(calls[1], std::make_pair('b', start + 45));
    // MoveBy adds its offset to the position set before the action: 10 + 100 = 110, with y
    // unchanged.
    EXPECT_EQ(node->getPosition(), Vec2(110, 20));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(Director::getInstance().busy());
}

TEST_F(ActionTest, OneLongFrameRunsEveryStepOfASequenceInOrder) {
    std::string order;
    node->runAction(Sequence::create(
        CallFunc::create([&] { order += '1'; }), DelayTime::create(0.2f),
        CallFunc::create([&] { order += '2'; }), MoveTo::create(0.3f, Vec2(50, 50)),
        CallFunc::create([&] { order += '3'; })));
    // This one frame is longer than the whole sequence of 0.5 s. The time left over after each
    // step has to pass on to the next, or the later steps would not run within the frame.
    Director::getInstance().advance(2.0, 2.0);
    EXPECT_EQ(order, "123");
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
}

TEST_F(ActionTest, TweensReachTheirEndValuesExactly) {
    // One tween: a function that builds the action when its turn comes, and a check of the node at
    // the end.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction::Ptr()> make;
        std::function<bool(const Node&)> atEnd;
    };
    // The third point is the end of the curve, the first two only bend it. A new node starts at
    // (0, 0), so BezierTo and BezierBy end at the same place, (90, 550).
    const BezierConfig curve{{600, 0}, {600, 300}, {90, 550}};
    const std::vector<Case> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.3f, {7, 9});
         },
         [](const Node& n) { return n.getPosition() == Vec2(7, 9); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2.5f, 0.5f); },
         [](const Node& n) { return n.getScaleX() == 2.5f && n.getScaleY() == 0.5f; }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 3); },
         [](const Node& n) { return n.getScaleX() == 3 && n.getScaleY() == 3; }},
        {"FadeOut", [] { return FadeOut::create(0.1f); },
         [](const Node& n) { return n.getOpacity() == 0; }},
        {"FadeTo", [] { return FadeTo::create(0.1f, 128); },
         [](const Node& n) { return n.getOpacity() == 128; }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 360); },
         [](const Node& n) { return n.getRotation() == 360; }},
        {"BezierTo", [=] { return BezierTo::create(0.8f, curve); },
         [](const Node& n) { return n.getPosition() == Vec2(90, 550); }},
        {"BezierBy", [=] { return BezierBy::create(0.8f, curve); },
         [](const Node& n) { return n.getPosition() == Vec2(90, 550); }},
        {"EaseIn(BezierTo)", [=] { return EaseIn::create(BezierTo::create(0.8f, curve), 4); },
         [](const Node& n) { return n.getPosition() == Vec2(90, 550); }},
        {"EaseOut(MoveTo)",
         [] {
             return EaseOut::create(MoveTo::create(0.3f, {7, 9}), 2);
         },
         [](const Node& n) { return n.getPosition() == Vec2(7, 9); }},
        {"EaseInOut(MoveTo)",
         [] {
             return EaseInOut::create(MoveTo::create(0.3f, {7, 9}), 2);
         },
         [](const Node& n) { return n.getPosition() == Vec2(7, 9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node per case keeps one tween's result out of the next. The relative actions count
        // on its starting values: ScaleBy 3 ends at 3 because the scale starts at 1, and RotateBy
        // 360 ends at 360, not wrapped to 0.
        auto n = Node::create();
        scene->addChild(n);
        auto action = c.make();
        n->runAction(action);
        // The count is rounded up so that the frames cover the whole duration; rounding down could
        // stop one frame short of the end value.
        frames(static_cast<int>(std::ceil(action->getDuration() / kFrame)));
        // The checks compare with == and no tolerance, so a tween has to land on its end value and
        // not merely near it.
        EXPECT_TRUE(c.atEnd(*n));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, EasedProgressBendsTheMiddleNotTheEnds) {
    // Halfway through: t^4 = 1/16 of the way for EaseIn(4), sqrt(1/2) for EaseOut(2), 1/2 for
    // EaseInOut at its middle.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction::Ptr(FiniteTimeAction::Ptr)> wrap;
        // The x expected at half time on the way from 0 to 100, which is 100 times the eased
        // progress.
        float expectedX;
    };
    // EaseIn raises the progress to its rate and EaseOut to one over its rate. With progress 0.5,
    // 0.5^4 = 0.0625 gives x = 6.25, and 0.5^(1/2) = 0.7071 gives about 70.71.
    const std::vector<Case> cases = {
        {"EaseIn 4", [](auto a) { return EaseIn::create(a, 4); }, 100.0f / 16},
        {"EaseOut 2", [](auto a) { return EaseOut::create(a, 2); }, 100.0f * std::sqrt(0.5f)},
        {"EaseInOut 3", [](auto a) { return EaseInOut::create(a, 3); }, 50.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(c.wrap(MoveTo::create(1.0f, {100, 0})));
        // One frame of 0.5 s lands on the halfway point; thirty frames of 16667 us would end 10 us
        // past it.
        Director::getInstance().advance(0.5, 0.5);
        EXPECT_NEAR(n->getPositionX(), c.expectedX, 0.01);
    }
}

TEST_F(ActionTest, BezierPassesThroughTheCubicCurve) {
    node->setPosition(0, 0);
    node->runAction(BezierBy::create(1.0f, {{0, 100}, {100, 100}, {100, 0}}));
    Director::getInstance().advance(0.5, 0.5);
    // B(1/2) = 3/8 P1 + 3/8 P2 + 1/8 P3.
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    // The start point counts as zero, so y = 3/8 x 100 + 3/8 x 100 + 0 = 75, while x = 0 + 3/8 x
    // 100 + 1/8 x 100 = 50.
    EXPECT_NEAR(node->getPositionY(), 75, 1e-3);
}

TEST_F(ActionTest, RepeatRunsItsCountAndRepeatForeverUntilStopped) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds of 0.1 s end well within this second, which leaves time for a fourth to show up
    // if the count were not kept.
    Director::getInstance().advance(1.0);
    EXPECT_EQ(calls, 3);
    // Each round moves on from where the last one ended, so the three offsets add up to 30.
    EXPECT_EQ(node->getPositionX(), 30);

    int dots = 0;
    // The pointer is kept because stopAction() below needs it to name the action.
    auto forever = RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++dots; })));
    node->runAction(forever);
    Director::getInstance().advance(1.0, 1.0);  // four rounds in one long frame
    EXPECT_EQ(dots, 4);
    // An endless action keeps the Director busy until it is stopped, so waiting for it to become
    // idle would not end by itself.
    EXPECT_TRUE(Director::getInstance().busy());
    node->stopAction(forever);
    // Another second would bring four more dots if the action were still running.
    Director::getInstance().advance(1.0);
    EXPECT_EQ(dots, 4);
    EXPECT_FALSE(Director::getInstance().busy());
}

TEST_F(ActionTest, RepeatOfInstantActionsAndZeroCount) {
    int calls = 0;
    // An instant action takes no time, so all five rounds fall into the single frame advanced
    // below instead of one per frame.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    // A count of 0 must not run the action even once; a single round would show as 105 instead of
    // 5.
    node->runAction(Repeat::create(CallFunc::create([&] { calls += 100; }), 0));
    frames(1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, DetachPausesReattachResumesCleanupStops) {
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    Director::getInstance().advance(0.25, 0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);

    // The false argument turns cleanup off, and that is what leaves the action on the node.
    scene->removeChild(node.get(), false);  // detached: paused, not stopped
    Director::getInstance().advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A paused action still counts on its node but does not keep the Director busy.
    EXPECT_FALSE(Director::getInstance().busy());

    scene->addChild(node);  // resumes where it stood
    // The second spent detached does not count: the action goes on from 0.25 s to 0.5 s, so x
    // becomes 50.
    Director::getInstance().advance(0.25, 0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    node->removeFromParent();  // cleanup: gone for good
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Unlike the first time, adding the node back finds no action to resume, so x stays at 50.
    scene->addChild(node);
    Director::getInstance().advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionTest, ActionOnNodeNotYetAttachedWaitsForAttach) {
    auto n = Node::create();
    n->runAction(MoveTo::create(0.5f, {10, 10}));
    // Twice the action's duration passes here without moving the node, because its time starts to
    // count only once it is in the scene.
    Director::getInstance().advance(1.0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    scene->addChild(n);
    Director::getInstance().advance(1.0);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

TEST_F(ActionTest, NodeRemovedInItsOwnCallbackIsDestroyedAfterItReturns) {
    // A node that reports its destruction through a flag outside itself, as a destroyed node
    // cannot be asked. The flag must outlive the node.
    struct Probe : Node {
        bool* destroyed;
        explicit Probe(bool* d) : destroyed(d) {}
        ~Probe() override { *destroyed = true; }
    };
    bool destroyed = false, aliveAfterRemove = false, laterStepRan = false;
    {
        // This pointer ends with the block, so from then on the test itself does not keep the node
        // alive.
        auto p = std::make_shared<Probe>(&destroyed);
        scene->addChild(p);
        p->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                          self->removeFromParent();
                                          // The flag is read while the callback is still running,
                                          // after the scene has let go of the node; it must not be
                                          // destroyed yet.
                                          aliveAfterRemove = !destroyed;
                                          self->setPosition(1, 1);  // still a valid node
                                      }),
                                      CallFunc::create([&] { laterStepRan = true; })));
    }
    frames(10);
    EXPECT_TRUE(aliveAfterRemove);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(laterStepRan);  // removing with cleanup stopped the rest of the sequence

    destroyed = false;
    {
        auto p = std::make_shared<Probe>(&destroyed);
        scene->addChild(p);
        p->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    }
    // Five frames last about 83 ms, short of the 0.1 s delay; the two frames added below bring it
    // to about 117 ms, past the delay.
    frames(5);
    EXPECT_FALSE(destroyed);
    frames(2);
    EXPECT_TRUE(destroyed);
    // What remains is the fixture's own node, so both probes have left the scene.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, StopAllActionsInsideACallStopsTheRestOfTheSequence) {
    std::string order;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         order += 'a';
                                         // The sequence is stopped from inside its own step. The
                                         // next step is instant and would otherwise follow in the
                                         // same frame, so the stop has to take effect as soon as
                                         // this call returns.
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { order += 'b'; })));
    frames(3);
    EXPECT_EQ(order, "a");
}

TEST_F(ActionTest, ActionStartedDuringAFrameTakesItsFirstStepOnTheNext) {
    // Started by a timer in frame 1: its 0.5 s end falls on frame 31, not 30.
    uint64_t start = Director::getInstance().frameIndex();
    uint64_t calledAt = 0;
    node->scheduleOnce(
        [&] {
            node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                                 calledAt = Director::getInstance().frameIndex();
                                             })));
        },
        0);
    frames(40);
    // The timer fires in frame 1 and the delay is counted over frames 2 to 31, thirty in all. An
    // action stepped in the very frame that started it would call one frame earlier.
    EXPECT_EQ(calledAt, start + 31);
}

TEST_F(ActionTest, TagsStopAndFind) {
    auto a = MoveBy::create(1, {1, 0});
    a->setTag(7);
    node->runAction(a);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // Only the tagged move stops; the scale has no such tag and stays as the one running action.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(ActionTest, AnActionRunsOnOneNodeAtATime) {
    auto other = Node::create();
    scene->addChild(other);
    auto move = MoveBy::create(0.5f, {10, 0});
    node->runAction(move);
    other->runAction(move);  // refused with a log line
    Director::getInstance().advance(1.0);
    // The refusal leaves the action with its first node, which still makes its full move, while
    // the other node stays put.
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(other->getPositionX(), 0);
}

TEST_F(ActionTest, SpawnRunsTogetherForTheLongestDuration) {
    bool done = false;
    node->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.2f, {10, 0}), ScaleTo::create(0.4f, 2.0f)),
                         CallFunc::create([&] { done = true; })));
    // At 0.2 s the move has ended but the scale is only halfway. The call after the Spawn has to
    // wait for the longer part, which ends at 0.4 s.
    Director::getInstance().advance(0.2, 0.2);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_FALSE(done);
    Director::getInstance().advance(0.2, 0.2);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace yr
