// Role selection against a real devserver, played by touches on named nodes: an account with
// two roles turns the carousel, deletes the second role with the "OK" confirmation, selects the
// first and enters the sample game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ClientFrames.h"
#include "DevServerHarness.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/YRGameConfig.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/main.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/scene/SceneManager.h"
#include "src/ui/MessageBoxWithEdit.h"
#include "src/ui/login/SelectRoleView/SelectRoleView.h"
#include "tests/src/ScreenDriver.h"

namespace {

namespace fs = std::filesystem;

// Two roles of the account "gina" in the devserver's role store.
constexpr const char* kRoles = R"({"nextIdentity": 10002, "nextRole": 100003, "accounts": {
  "gina": {"identityId": "10001", "roles": [
    {"id": "100001", "name": "Gina1", "profession": 1, "gender": 2, "level": 12},
    {"id": "100002", "name": "Gina2", "profession": 3, "gender": 1, "level": 5}]}}})";

class RoleSelectE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("roleselect-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        std::ofstream(dir / "roles.json") << kRoles;
        server = std::make_unique<e2e::DevServerProcess>(std::vector<std::string>{
            "--client-config", (dir / "c.json").string(), "--client-data-dir",
            (dir / "data").string(), "--state", (dir / "roles.json").string()});
        ASSERT_EQ(YRGameConfig::getInstance()->loadFile((dir / "c.json").string()), std::nullopt);
        e2e::useClientFiles(dir / "data");
        ASSERT_TRUE(Entry::run());
        for (const char* e : {GameEvent::EVENT_LOGIN_UI, GameEvent::EVENT_SELECT_ROLE_UI,
                              GameEvent::EventDeleteRole, GameEvent::EventHeroEnterGame})
            GlobalEventSystem->Bind(std::string(e),
                                    [this, e](const yr::ValueList&) { events.push_back(e); });
    }
    void TearDown() override {
        Entry::resetForTests();
        server.reset();
        yr::Director::getInstance().reset();
        YRGameConfig::getInstance()->setData({});
        yr::CredentialStore::setInstance(nullptr);
        if (!dir.empty()) fs::remove_all(dir);
    }
    static bool until(const std::function<bool()>& done, double seconds = 20) {
        return e2e::framesUntil(done, seconds);
    }
    bool seen(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    std::shared_ptr<SelectRoleView> view() {
        return std::dynamic_pointer_cast<SelectRoleView>(
            UIManager::Instance->getViewByName("SelectRoleView"));
    }
    ShowSelectRole& carousel() { return *view()->showSelectRole; }
    // A swipe on the carousel, then the frames until its lock is off.
    void swipe(float dx) {
        ASSERT_TRUE(screens::drag("roleScroll", dx, 0));
        ASSERT_TRUE(until([this] { return !carousel().isLocked(); }, 2));
    }

    yr::LogCapture capture;
    fs::path dir;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::vector<std::string> events;
};

TEST_F(RoleSelectE2E, TurnDeleteTheSecondRoleSelectTheFirstAndEnterTheGame) {
    LoginManager* lm = LoginWorld::Instance->getLoginManager();
    ASSERT_TRUE(until([this] { return seen(GameEvent::EVENT_LOGIN_UI); }));
    lm->login("gina", "e2e-pw");
    auto s = LoginWorld::Instance->getServerMgr()->getServerById(yr::Value("1"));
    ASSERT_TRUE(s);
    lm->connectServer(s->getServerIp(), s->getServerPort(), s->getServerId());
    ASSERT_TRUE(until([this] { return seen(GameEvent::EVENT_SELECT_ROLE_UI); }));
    ASSERT_TRUE(view());
    EXPECT_TRUE(UIManager::Instance->isShowing("SelectRoleView"));
    ASSERT_TRUE(screens::named("roleName1") && screens::named("roleName2"));
    EXPECT_TRUE(screens::named("enterGameBtn"));

    // Round the carousel: the empty third slot asks for creation; then the second role.
    swipe(-250);
    EXPECT_EQ(carousel().getClickHeroIndex(), 3);
    EXPECT_TRUE(screens::named("createRoleBtn"));
    EXPECT_FALSE(screens::named("enterGameBtn"));
    swipe(250);
    swipe(250);
    EXPECT_EQ(carousel().getClickHeroIndex(), 2);
    EXPECT_EQ(carousel().getClickHeroId(), yr::Value("100002"));

    // Delete it with the "OK" confirmation.
    view()->RemoveRole();
    auto* box = static_cast<MessageBoxWithEdit*>(
        UIManager::Instance->getViewByName("MessageBoxWithEdit").get());
    ASSERT_TRUE(box && box->editBox);
    box->editBox->setText("OK");
    for (const auto& b : box->btns)
        if (b.id == 2) screens::touches().tap(screens::centreOf(b.obj.get()));
    ASSERT_TRUE(until([this] { return seen(GameEvent::EventDeleteRole); }));
    EXPECT_FALSE(screens::named("roleName2"));
    EXPECT_TRUE(screens::named("createRoleBtn"));
    EXPECT_FALSE(lm->getLoginHeroObj(yr::Value(2)));

    // The first role stands on the right: a tap brings it to the centre, enter goes in.
    ASSERT_TRUE(screens::tap("roleFigure1"));
    ASSERT_TRUE(until([this] { return !carousel().isLocked(); }, 2));
    EXPECT_EQ(carousel().getClickHeroIndex(), 1);
    ASSERT_TRUE(screens::tap("enterGameBtn"));
    ASSERT_TRUE(until([this] { return seen(GameEvent::EventHeroEnterGame); }));
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), std::optional<std::string>("GameScene"));
    EXPECT_TRUE(capture.contains("sample main game: game scene ready, hero"));
    EXPECT_FALSE(UIManager::Instance->getViewByName("SelectRoleView"));
}

}  // namespace
