#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchDispatcher.h"

namespace yr {
namespace {

class TouchDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance().setClock(&clock);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setClock(nullptr);
    }
    TouchDispatcher& td() { return Director::getInstance().touchDispatcher(); }

    // A layer under the scene whose handler writes "<name>:<event>" into the log and answers
    // `claim` to "began".
    std::shared_ptr<Layer> layer(const std::string& name, int priority, bool swallow,
                                 bool claim = true, Node* parent = nullptr, int z = 0) {
        auto l = Layer::create();
        (parent ? parent : scene.get())->addChild(l, z);
        l->registerScriptTouchHandler(
            [this, name, claim](const std::string& ev, float, float) {
                events.push_back(name + ":" + ev);
                return ev == "began" ? claim : false;
            },
            false, priority, swallow);
        return l;
    }
    std::string joined() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }

    ManualClock clock;
    std::shared_ptr<Scene> scene;
    std::vector<std::string> events;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowingClaimEndsTheAsking) {
    auto blocker = layer("blocker", 0, true);
    auto view = layer("view", -127, true);
    auto button = layer("button", -128, false);
    td().tap({5, 5});
    // The button claims without swallowing, the view claims and swallows: the blocker is never
    // asked. Both claimers get the end of the touch, in the order they claimed.
    EXPECT_EQ(joined(), "button:began view:began button:ended view:ended");
}

TEST_F(TouchDispatcherTest, ClaimOnBeganDecidesWhoGetsTheLaterPhases) {
    auto a = layer("a", 1, false, /*claim=*/false);
    auto b = layer("b", 2, true, /*claim=*/true);
    td().touchBegan(1, {1, 1});
    td().touchMoved(1, {2, 2});
    td().touchCancelled(1, {2, 2});
    td().touchMoved(1, {3, 3});  // the touch is over: nobody hears of it
    EXPECT_EQ(joined(), "a:began b:began b:moved b:cancelled");
}

TEST_F(TouchDispatcherTest, SwallowingHandlerThatClaimsNothingLetsTheTouchGoOn) {
    auto blocker = layer("blocker", 0, true, /*claim=*/false);
    auto scenery = layer("scenery", 5, false);
    td().tap({1, 1});
    EXPECT_EQ(joined(), "blocker:began scenery:began scenery:ended");
}

TEST_F(TouchDispatcherTest, EqualPriorityAsksTheTopMostDrawnFirst) {
    auto low = layer("low", -127, true, true, nullptr, 1);
    auto high = layer("high", -127, true, true, nullptr, 5);
    auto holder = Node::create();
    scene->addChild(holder, 3);
    auto inner = layer("inner", -127, true, true, holder.get(), -1);
    // Drawing order: low (z 1), inner (under holder at z 3), high (z 5).
    td().touchBegan(1, {0, 0});
    EXPECT_EQ(joined(), "high:began");
    events.clear();
    high->setVisible(false);
    td().touchBegan(2, {0, 0});
    EXPECT_EQ(joined(), "inner:began");
    events.clear();
    holder->setLocalZOrder(0);  // now below low
    td().touchBegan(3, {0, 0});
    EXPECT_EQ(joined(), "low:began");
}

TEST_F(TouchDispatcherTest, HiddenDetachedOrMutedNodesAreNotAsked) {
    auto parent = Node::create();
    scene->addChild(parent);
    auto hiddenByParent = layer("p", 1, false, true, parent.get());
    parent->setVisible(false);
    auto detached = layer("d", 2, false);
    scene->removeChild(detached.get(), false);
    auto muted = layer("m", 3, false);
    muted->setTouchEnabled(false);
    auto loose = Layer::create();  // never attached
    loose->registerScriptTouchHandler([&](const std::string&, float, float) {
        events.push_back("loose");
        return true;
    });
    td().tap({0, 0});
    EXPECT_EQ(joined(), "");
    parent->setVisible(true);
    scene->addChild(detached);
    muted->setTouchEnabled(true);
    td().tap({0, 0});
    EXPECT_EQ(joined(), "p:began d:began m:began p:ended d:ended m:ended");
}

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringDispatch) {
    std::shared_ptr<Layer> late;
    auto victim = layer("victim", 2, false);
    auto first = Layer::create();
    scene->addChild(first);
    first->registerScriptTouchHandler(
        [&](const std::string& ev, float, float) {
            events.push_back("first:" + ev);
            if (ev == "began" && !late) {
                victim->unregisterScriptTouchHandler();
                late = layer("late", 3, false);  // asked from the next touch on
            }
            return true;
        },
        false, 1, false);
    td().tap({0, 0});
    EXPECT_EQ(joined(), "first:began first:ended");
    events.clear();
    td().tap({0, 0});
    EXPECT_EQ(joined(), "first:began late:began first:ended late:ended");
}

TEST_F(TouchDispatcherTest, HandlerRemovingItselfAndItsNodeMidTouch) {
    auto box = layer("box", 1, true);
    td().touchBegan(1, {0, 0});
    box->removeFromParent();  // closed with cleanup while the finger is down
    td().touchEnded(1, {0, 0});
    // The handler survives the cleanup but its node no longer runs: a new touch skips it.
    td().tap({0, 0});
    EXPECT_EQ(joined(), "box:began box:ended");
    // Shown again, it takes touches again.
    events.clear();
    scene->addChild(box);
    td().tap({0, 0});
    EXPECT_EQ(joined(), "box:began box:ended");
    // Destroyed: its handler goes with it.
    TouchHandlerId id = box->touchHandlerId();
    box->removeFromParent();
    box.reset();
    Director::getInstance().drainReleasePool();
    EXPECT_FALSE(td().hasHandler(id));
}

TEST_F(TouchDispatcherTest, RemoveHandlersUnderASubtreeOnly) {
    auto views = Node::create();
    scene->addChild(views);
    auto login = layer("login", 1, false, true, views.get());
    auto nested = layer("nested", 1, false, true, login.get());
    auto other = layer("other", 2, false);
    scene->removeChild(views.get(), false);  // detached views count too
    td().removeHandlersUnder(views.get());
    EXPECT_FALSE(td().hasHandler(login->touchHandlerId()));
    EXPECT_FALSE(td().hasHandler(nested->touchHandlerId()));
    EXPECT_TRUE(td().hasHandler(other->touchHandlerId()));
}

TEST_F(TouchDispatcherTest, MultiTouchHandlerGetsEveryTouchAndPointsTravel) {
    std::vector<std::string> seen;
    td().addHandler(
        scene.get(),
        [&](TouchPhase ph, const Touch& t) {
            seen.push_back(std::to_string(t.id) + touchPhaseName(ph) + "@" +
                           std::to_string(static_cast<int>(t.location.x)) + "<" +
                           std::to_string(static_cast<int>(t.startLocation.x)));
            return false;  // claims nothing, still hears the rest
        },
        true, 0, false);
    td().touchBegan(1, {10, 0});
    td().touchBegan(2, {20, 0});
    td().touchMoved(1, {15, 0});
    td().touchEnded(2, {25, 0});
    td().cancelAllTouches();
    EXPECT_EQ(seen, (std::vector<std::string>{"1began@10<10", "2began@20<20", "1moved@15<10",
                                              "2ended@25<20", "1cancelled@15<10"}));
}

TEST_F(TouchDispatcherTest, SceneHandlerAndPointForm) {
    float gotX = -1, gotY = -1;
    scene->registerScriptTouchHandler(
        [&](const std::string& ev, float x, float y) {
            if (ev == "began") gotX = x, gotY = y;
            return true;
        },
        false, -128, false);
    td().tap({12.5f, 40});
    EXPECT_EQ(gotX, 12.5f);
    EXPECT_EQ(gotY, 40);
}

}  // namespace
}  // namespace yr
