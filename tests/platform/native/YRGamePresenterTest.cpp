/*
 * Tests how the presenter of the shared game simulator switches between named scenes, and what a
 * scene keeps while another one shows. Handlers write events and touches into vectors that are
 * compared as a whole, so a missing, extra or misplaced entry fails the test. The presenter and
 * the Director outlive each test and are therefore reset both before and after it.
 */
#include "platform/native/YRGamePresenter.h"

#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRGameSimulator.h"

namespace {

class YRGamePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        yr::Director::getInstance().reset();
        presenter = YRGameSimulator::sharedGameSimulator()->getGamePresenter();
        presenter->reset();
    }
    void TearDown() override {
        presenter->reset();
        yr::Director::getInstance().reset();
    }
    // Records every scene event as "<scene> <code>".
    void watch(const std::shared_ptr<YRGameScene>& s) {
        // The handler is stored in the scene, so it captures a raw pointer; a shared_ptr would
        // make the scene own itself and never be freed. The " running" suffix is taken at the
        // moment of the event, not when the vector is compared.
        for (int code : {YRGameScene::kEventEnter, YRGameScene::kEventExit})
            s->addSceneEventHandler(code, [this, raw = s.get()](YRGameScene* got, int c,
                                                                const std::string& n) {
                EXPECT_EQ(got, raw);
                events.push_back(n + " " + std::to_string(c) + (got->isRunning() ? " running" : ""));
            });
    }
    YRGamePresenter* presenter = nullptr;
    std::vector<std::string> events;
};

TEST_F(YRGamePresenterTest, SwitchReportsExitOfTheOldSceneBeforeEnterOfTheNew) {
    auto login = presenter->addAndGetScene("LoginScene");
    auto game = presenter->addAndGetScene("GameScene");
    EXPECT_EQ(presenter->addAndGetScene("LoginScene"), login) << "one scene per name";
    watch(login);
    watch(game);

    presenter->switchTo("LoginScene");
    presenter->switchTo("LoginScene");  // already current: nothing
    presenter->switchTo("GameScene");
    presenter->switchTo("Nowhere");     // logged, nothing changes
    presenter->switchTo("LoginScene");
    // The exit handler runs while its scene still shows (it detaches the UI roots), the enter
    // handler once the new one does (attached layers enter at once).
    EXPECT_EQ(events, (std::vector<std::string>{"LoginScene 1 running", "LoginScene 2 running",
                                                "GameScene 1 running", "GameScene 2 running",
                                                "LoginScene 1 running"}));
    EXPECT_EQ(presenter->currentScene(), login);
    // The Director runs the presenter's stage and not the named scene itself; currentScene tells
    // which named scene is showing.
    EXPECT_EQ(yr::Director::getInstance().getRunningScene(), presenter->stage());
    EXPECT_FALSE(game->isRunning());
}

TEST_F(YRGamePresenterTest, ALeftSceneKeepsItsLayersTimersAndTouchesForItsReturn) {
    auto login = presenter->addAndGetScene("LoginScene");
    auto game = presenter->addAndGetScene("GameScene");
    auto layer = yr::Node::create();
    login->addUILayer(layer);
    login->addUILayer(nullptr);  // ignored
    EXPECT_EQ(login->getChildrenCount(), 1u);
    int ticks = 0;
    layer->schedule([&](float) { ++ticks; }, 0.1f);
    std::vector<std::string> touched;
    // Returning 1 claims the touch, so this handler also gets "ended". The game handler below
    // returns 0 and sees "began" only.
    login->registerScriptTouchHandler(
        [&](const std::string& phase, float x, float y) {
            touched.push_back("login " + phase + " " + std::to_string(int(x)) + "," +
                              std::to_string(int(y)));
            return 1;
        },
        false, -128, false);
    game->registerScriptTouchHandler(
        [&](const std::string& phase, float, float) {
            touched.push_back("game " + phase);
            return 0;
        },
        false, -50, false);

    auto& touches = yr::Director::getInstance().touchDispatcher();
    presenter->switchTo("LoginScene");
    touches.tap({10, 20});
    presenter->switchTo("GameScene");
    // Time moves only through advance from here on, so the tick counts do not depend on how fast
    // the test runs.
    yr::ManualClock clock;
    yr::Director::getInstance().setClock(&clock);
    // Half a second would be enough for several ticks of the 0.1 second timer if it were not
    // paused.
    yr::Director::getInstance().advance(0.5);
    EXPECT_EQ(ticks, 0) << "timers of a scene that is not shown are paused";
    touches.tap({30, 40});
    presenter->switchTo("LoginScene");
    yr::Director::getInstance().advance(0.25);
    touches.tap({50, 60});
    // The clock is a local object, so the Director must let go of the pointer before the test
    // returns and TearDown uses the Director again.
    yr::Director::getInstance().setClock(nullptr);

    // The 0.25 seconds after the return hold two whole intervals, at 0.1 and 0.2. The 0.5 seconds
    // spent hidden are not made up for.
    EXPECT_EQ(ticks, 2);
    // Each tap reaches only the scene that shows: the one at 30,40 goes to the game scene alone,
    // and login hears the next one without registering again.
    EXPECT_EQ(touched, (std::vector<std::string>{"login began 10,20", "login ended 10,20",
                                                 "game began", "login began 50,60",
                                                 "login ended 50,60"}));
    EXPECT_EQ(login->touchHandlers().size(), 1u);
    EXPECT_EQ(login->touchHandlers()[0].priority, -128);
    EXPECT_EQ(layer->getParent(), login.get());
}

}  // namespace
