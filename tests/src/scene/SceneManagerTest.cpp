/*
 * Switches between the login and game scenes through SceneManager's static calls and checks where
 * the three UI roots of FakeSceneUI hang afterwards. The fixture builds a fresh manager with its
 * login scene; the game scene is left for the tests to bring up, by a switch or by initGameScene.
 * The presenter, the current scene name, the map initializer, the shared map and the Director are
 * global state, so TearDown puts them back before the next test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/native/YRGamePresenter.h"
#include "platform/native/YRMapService.h"
#include "src/scene/SceneManager.h"
#include "tests/src/FakeSceneUI.h"

namespace {

// Writes down touch begins and ends as text, with the coordinates cut to whole numbers.
struct RecordingMap : YRMap {
    std::vector<std::string> got;
    void injectTouchBegin(float x, float y) override { got.push_back("begin " + pt(x, y)); }
    void injectTouchEnd(float x, float y) override { got.push_back("end " + pt(x, y)); }
    static std::string pt(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        YRGamePresenter::shared()->reset();
        SceneManager::resetCurrentName();
        mgr = std::make_unique<SceneManager>();
        mgr->initLoginScene();
    }
    void TearDown() override {
        // Tests install lambdas that refer to their own local counters, which are gone by the time
        // this runs, so the initializer must not stay behind.
        GameScene::setMapInitializer(nullptr);
        YRMapService::instance()->setShareMap(nullptr);
        mgr.reset();
        YRGamePresenter::shared()->reset();
        SceneManager::resetCurrentName();
        yr::Director::getInstance().reset();
    }
    // Counts just the three roots, so other children of a scene don't matter: 3 means all of them
    // hang here, 0 none.
    size_t layersOn(const std::shared_ptr<YRGameScene>& s) const {
        size_t n = 0;
        for (auto& c : s->getChildren()) n += (c == ui.game || c == ui.ui || c == ui.dialog);
        return n;
    }
    FakeSceneUI ui;
    std::unique_ptr<SceneManager> mgr;
};

TEST_F(SceneManagerTest, LoginToGameToLoginAttachesTheRootsOnceEach) {
    EXPECT_FALSE(SceneManager::isInLoginScene());
    EXPECT_FALSE(SceneManager::getCurrentGameSceneName());
    int mapInits = 0;
    GameScene::setMapInitializer([&](YRGameScene*) { ++mapInits; });

    SceneManager::switchTo(SceneIdentify::LoginScene);
    auto login = mgr->logiScene->scene;
    EXPECT_TRUE(SceneManager::isInLoginScene());
    ASSERT_EQ(login->getChildren().size(), 3u);
    EXPECT_EQ(login->getChildren()[0], ui.game);  // game, UI, dialog, in this order
    EXPECT_EQ(login->getChildren()[1], ui.ui);
    EXPECT_EQ(login->getChildren()[2], ui.dialog);

    // Nothing made the game scene: the switch makes it first.
    EXPECT_FALSE(mgr->gameScene);
    SceneManager::switchTo(SceneIdentify::GameScene);
    ASSERT_TRUE(mgr->gameScene);
    EXPECT_FALSE(SceneManager::isInLoginScene());
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), "GameScene");
    EXPECT_EQ(YRGamePresenter::shared()->currentScene(), mgr->gameScene->scene);
    EXPECT_EQ(layersOn(mgr->gameScene->scene), 3u);
    EXPECT_EQ(layersOn(login), 0u);
    EXPECT_EQ(mapInits, 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"clear:true", "cover:10"}));

    auto* first = mgr->gameScene.get();
    mgr->initGameScene();  // idempotent
    EXPECT_EQ(mgr->gameScene.get(), first);

    SceneManager::switchTo(SceneIdentify::LoginScene);
    EXPECT_TRUE(SceneManager::isInLoginScene());
    EXPECT_EQ(layersOn(login), 3u);
    EXPECT_EQ(login->getChildren().size(), 3u);
    EXPECT_EQ(layersOn(mgr->gameScene->scene), 0u);
    EXPECT_EQ(ui.calls.back(), "clear:true");  // the game scene's exit puts up no cover
}

TEST_F(SceneManagerTest, GameSceneEnteredWhileTheRootsHangElsewhereAttachesNothing) {
    int mapInits = 0;
    GameScene::setMapInitializer([&](YRGameScene*) { ++mapInits; });
    auto holder = yr::Node::create();
    // Only ui.game is moved here, yet the scene takes none of the three roots. The map initializer
    // still runs.
    holder->addChild(ui.game);
    SceneManager::switchTo(SceneIdentify::GameScene);
    EXPECT_EQ(layersOn(mgr->gameScene->scene), 0u);
    EXPECT_EQ(mapInits, 1);
}

TEST_F(SceneManagerTest, GameSceneTouchesReachTheMapInMapCoordinates) {
    auto map = std::make_shared<RecordingMap>();
    YRMapService::instance()->setShareMap(map);
    yr::Director::getInstance().setWinSize({960, 640});
    mgr->initGameScene();
    const auto& handlers = mgr->gameScene->scene->touchHandlers();
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0].priority, -50);
    EXPECT_FALSE(handlers[0].swallow);
    // The window is 640 high and the map counts y from the opposite edge, so 50 becomes 640 - 50 =
    // 590 while x stays 100. "moved" gives no call, and "cancelled" ends the touch just as "ended"
    // does, hence three lines for four phases.
    for (const char* phase : {"began", "moved", "ended", "cancelled"}) handlers[0].fn(phase, 100, 50);
    EXPECT_EQ(map->got, (std::vector<std::string>{"begin 100,590", "end 100,590", "end 100,590"}));
    const auto& login = mgr->logiScene->scene->touchHandlers();
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].priority, -128);
}

}  // namespace
