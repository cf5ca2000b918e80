#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"

namespace yr {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().setClock(&clock);
        scene = Node::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setClock(nullptr);
    }
    ManualClock clock;
    Node::Ptr scene;
    Scheduler& sched() { return Director::getInstance().scheduler(); }
};

TEST_F(SchedulerTest, IntervalTimerFiresAtExactTimesInOneLongUpdate) {
    std::vector<int> fired;
    int n = 0;
    sched().schedule([&](float) { fired.push_back(++n); }, 0.05f);
    Director::getInstance().advance(0.6, 0.6);
    EXPECT_EQ(fired.size(), 12u);
    Director::getInstance().advance(0.049, 0.049);
    EXPECT_EQ(fired.size(), 12u);
    Director::getInstance().advance(0.001, 0.001);
    EXPECT_EQ(fired.size(), 13u);
}

TEST_F(SchedulerTest, TimersFallDueInOrderAcrossTimers) {
    std::vector<char> order;
    sched().schedule([&](float) { order.push_back('a'); }, 0.3f);
    sched().schedule([&](float) { order.push_back('b'); }, 0.2f);
    Director::getInstance().advance(0.6, 0.6);
    // b at .2 .4 .6, a at .3 .6; at .6 the one scheduled first (a) fires first.
    EXPECT_EQ(std::string(order.begin(), order.end()), "babab");
}

TEST_F(SchedulerTest, UnscheduleInsideOwnCallbackIsSafe) {
    int calls = 0;
    TimerId id = kNoTimer;
    id = sched().schedule(
        [&](float) {
            ++calls;
            sched().unschedule(id);
        },
        0.1f);
    Director::getInstance().advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sched().isScheduled(id));
}

TEST_F(SchedulerTest, IntervalZeroMeansNextFrame) {
    int calls = 0;
    sched().schedule([&](float) { ++calls; }, 0.0f);
    EXPECT_EQ(calls, 0);
    Director::getInstance().advance(1.0 / 60, 1.0 / 60);
    EXPECT_EQ(calls, 1);
    Director::getInstance().advance(3.0 / 60, 1.0 / 60);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, NodeRemovedInItsOwnCallbackIsDestroyedAfterItReturns) {
    struct Probe : Node {
        bool* destroyed;
        explicit Probe(bool* d) : destroyed(d) {}
        ~Probe() override { *destroyed = true; }
    };
    bool destroyed = false;
    bool aliveDuringCallback = false;
    {
        auto p = std::make_shared<Probe>(&destroyed);
        scene->addChild(p);
        p->scheduleOnce(
            [&, raw = p.get()] {
                raw->removeFromParent();
                aliveDuringCallback = !destroyed;
            },
            0.5f);
    }
    Director::getInstance().advance(1.0);
    EXPECT_TRUE(aliveDuringCallback);
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, DetachedOwnerPausesAndCleanupRemoves) {
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.1f);
    Director::getInstance().advance(0.35, 0.05);
    EXPECT_EQ(calls, 3);
    scene->removeChild(n.get(), false);  // detached: paused
    Director::getInstance().advance(1.0, 0.05);
    EXPECT_EQ(calls, 3);
    scene->addChild(n);  // attached again: resumes where it stopped
    Director::getInstance().advance(0.05, 0.05);
    EXPECT_EQ(calls, 4);
    n->removeFromParent();  // with cleanup: gone for good
    scene->addChild(n);
    Director::getInstance().advance(1.0, 0.05);
    EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace yr
