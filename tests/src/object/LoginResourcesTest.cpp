/*
 * Checks that leaving the login frees its atlases, views and touch handlers while those of the
 * game stay, first by calling deleteLoginRes() directly and then through a character login
 * message. One helper fills the frame and texture caches by drawing from each login atlas and from
 * one game atlas, and another looks for leftovers in both. The second fixture adds a LoginWorld
 * cut down to three creation entries, whose message handler enters the game after a number of
 * timed ticks.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/BinaryStream.h"
#include "protocol/MessageIds.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/config/FontConfig.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginResources.h"
#include "src/object/manager/LoginUi.h"
#include "src/ui/UIFactory.h"
#include "tests/src/ui/UITestScene.h"

namespace {

using yr::SpriteFrameCache;
using yr::TextureCache;

// The generated login atlases on a running UI, with the login view "LoginView" shown.
class LoginResourcesTest : public UITestScene {
  protected:
    // Both caches are shared by the whole process, so they are emptied before the UI starts; an
    // atlas left by another test would otherwise make the loading checks pass without a load.
    void SetUp() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        UITestScene::SetUp();
        ui->registerUI("LoginView", [] { return std::make_shared<ProbeView>(); });
        ui->showUI("LoginView");
        loginView = ui->getViewByName("LoginView");
        ASSERT_TRUE(loginView);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        UITestScene::TearDown();
    }
    // One frame of each login atlas drawn, the way a view draws it; and an atlas of the game.
    void drawEveryLoginAtlas() {
        for (const auto& plist : LoginResources::plistTable()) {
            // The table pairs a frame name with its plist, so the first row naming this plist
            // gives a frame whose drawing must load that atlas.
            auto row = std::find_if(Config::UIImage.begin(), Config::UIImage.end(),
                                    [&](const auto& r) { return r.second == plist; });
            ASSERT_NE(row, Config::UIImage.end()) << plist;
            auto sprite = createSpriteWithFrameName(row->first);
            ASSERT_TRUE(sprite) << row->first;
            // The sprite hangs in the login view, so the atlas is in use when the cleanup runs.
            loginView->getRootNode()->addChild(sprite);
            ASSERT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(plist));
            ASSERT_TRUE(TextureCache::getInstance().getTextureForKey(texturePath(plist))) << plist;
        }
        // This atlas is the counterpart: the cleanup must leave it loaded, which is checked later
        // through another of its frames.
        ASSERT_TRUE(createSpriteWithFrameName("anjinse0.png"));
    }
    // The picture lies beside its plist under the same base name: "loginUi/a.plist" gives
    // "loginUi/a.png".
    static std::string texturePath(const std::string& plist) {
        return plist.substr(0, plist.rfind('.')) + ".png";
    }
    // Nothing of the six atlases is left in either cache; the game's atlas stays.
    void expectLoginAtlasesGone() {
        auto& frames = SpriteFrameCache::getInstance();
        for (const auto& plist : LoginResources::plistTable()) {
            EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(plist)) << plist;
            EXPECT_FALSE(TextureCache::getInstance().getTextureForKey(texturePath(plist))) << plist;
        }
        // Frames are also looked up by name, since one could remain in the cache although its
        // plist no longer counts as loaded.
        for (const auto& [frame, plist] : Config::UIImage)
            if (plist.rfind("loginUi/", 0) == 0) {
                EXPECT_FALSE(frames.getSpriteFrameByName(frame)) << frame;
            }
        EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("Animation/Quality/anjinse.plist"));
        EXPECT_TRUE(frames.getSpriteFrameByName("anjinse1.png"));
    }
    LoginBaseUI::Ptr loginView;
};

TEST_F(LoginResourcesTest, FreesTheLoginAtlasesViewsAndTheirHandlersOnlyAndRunsTwice) {
    drawEveryLoginAtlas();
    auto button = yr::Node::create();
    loginView->getRootNode()->addChild(button);
    auto mainGame = yr::Node::create();
    auto claim = [](yr::TouchPhase, const yr::Touch&) { return true; };
    // Four owners: the view's root, a child inside it, a node outside the view and the UI root.
    // Only the first two may lose their handlers; the button shows that the cleanup reaches below
    // the view's root, the UI root that it does not climb above it.
    auto hView = touches().addHandler(loginView->getRootNode().get(), claim, false, 0, true);
    auto hButton = touches().addHandler(button.get(), claim, false, 0, true);
    auto hGame = touches().addHandler(mainGame.get(), claim, false, 0, true);
    auto hRoot = touches().addHandler(ui->getUIRootNode().get(), claim, false, 0, true);
    // Holding this child keeps it alive after the view is removed.
    auto drawn = loginView->getRootNode()->getChildren().front();

    LoginManager lm;  // with the system's own wiring
    lm.deleteLoginRes();
    settle();
    expectLoginAtlasesGone();
    EXPECT_FALSE(ui->getViewByName("LoginView"));
    EXPECT_FALSE(touches().hasHandler(hView));
    EXPECT_FALSE(touches().hasHandler(hButton));
    EXPECT_TRUE(touches().hasHandler(hGame));
    EXPECT_TRUE(touches().hasHandler(hRoot));
    EXPECT_TRUE(drawn);  // a sprite still held keeps its own texture

    lm.deleteLoginRes();  // the second run finds nothing of the login left
    expectLoginAtlasesGone();
    EXPECT_TRUE(touches().hasHandler(hGame));
    EXPECT_TRUE(touches().hasHandler(hRoot));
    touches().removeHandler(hGame);
    touches().removeHandler(hRoot);
}

// A main game that has nothing to say.
struct SilentGame : MainGameCalls {
    std::optional<yr::ValueList> call(const std::string&, const yr::ValueList&) override {
        return std::nullopt;
    }
};

// The server list, the login manager and the game-server message handler of the world, as
// start-up makes them.
class EnterGameTest : public LoginResourcesTest {
  protected:
    void SetUp() override {
        LoginResourcesTest::SetUp();
        MainGameCalls::set(&game);
        // The creation list is handed out by reference and shared by later tests, so a copy is
        // kept here and put back in TearDown().
        saved = LoginWorld::creationList();
        std::vector<LoginWorld::Creation> lines;
        for (const auto& c : saved)
            if (c.name == "ServerMgr" || c.name == "LoginManager" || c.name == "LoginActionHandler")
                lines.push_back(c);
        // Stops here if one of the three names is no longer in the list, before a world without it
        // is built.
        ASSERT_EQ(lines.size(), 3u);
        LoginWorld::creationList() = lines;
        LoginWorld::New();
    }
    void TearDown() override {
        // The world is destroyed while the game object is still set, so its parts can still call
        // it as they go.
        LoginWorld::destroy();
        LoginWorld::creationList() = saved;
        MainGameCalls::set(nullptr);
        LoginResourcesTest::TearDown();
    }
    // Writes the message body in the order the handler reads it and passes it to the handler
    // directly, without the network. The cast below is unchecked; it relies on LoginActionHandler
    // being the only handler this reduced world holds.
    void roleLogin() {
        BinaryWriter w(protocol::ActionEvents::G2C_Charactor_Login);
        w.WriteString("hero-1");
        w.WriteShort(2);
        w.WriteShort(0);  // an empty property block
        w.WriteShort(0);
        iBinaryReader r(protocol::ActionEvents::G2C_Charactor_Login, w.body());
        ASSERT_EQ(LoginWorld::Instance->actionHandler.size(), 1u);
        std::static_pointer_cast<LoginActionHandler>(LoginWorld::Instance->actionHandler[0])
            ->onCharacterLogin(r);
    }
    std::vector<LoginWorld::Creation> saved;
    SilentGame game;
};

TEST_F(EnterGameTest, EnteringTheGameFreesTheLoginAtlasesAndLoadsTheKraftPicture) {
    drawEveryLoginAtlas();
    const char* kraft = "ui/ui_img/common/kraft_bg.pvr";
    // Not loaded beforehand, so finding it at the end shows that entering the game loaded it.
    ASSERT_FALSE(TextureCache::getInstance().getTextureForKey(kraft));
    roleLogin();
    // Stops one tick short of the entry. The two ticks added next go one past it, so rounding in
    // the summed seconds cannot decide the result.
    advance(LoginActionHandler::kTickSeconds * (LoginActionHandler::kEnterTick - 1));
    EXPECT_TRUE(ui->getViewByName("LoginView"));  // tick 12 not reached yet
    advance(LoginActionHandler::kTickSeconds * 2);
    settle();
    expectLoginAtlasesGone();
    EXPECT_FALSE(ui->getViewByName("LoginView"));
    auto kraftTexture = TextureCache::getInstance().getTextureForKey(kraft);
    ASSERT_TRUE(kraftTexture);
    EXPECT_GT(kraftTexture->getPixelsWide(), 0);
}

}  // namespace
