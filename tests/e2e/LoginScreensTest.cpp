// The login screens against a real devserver with its fault switches: every fault ends on a
// screen with a box, a tip or a retry, and the retry then goes on. Driven by touches on named
// nodes, on the real clock; each end state is written to build/screens/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "ClientFrames.h"
#include "DevServerHarness.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRRichLabel.h"
#include "platform/script/ScriptHost.h"
#include "src/common/ExitService.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/main.h"
#include "src/scene/SceneManager.h"
#include "src/ui/UIManager.h"
#include "tests/src/ScreenDriver.h"

namespace {

namespace fs = std::filesystem;

using Config::word;

class LoginScreensE2E : public ::testing::Test {
  protected:
    void start(std::vector<std::string> extra, int httpTimeoutSec = 0) {
        dir = fs::temp_directory_path() /
              ("screens-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::create_directories(dir / "data");
        std::vector<std::string> args = {"--client-config",   (dir / "c.json").string(),
                                         "--client-data-dir", (dir / "data").string(),
                                         "--state",           (dir / "roles.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<e2e::DevServerProcess>(args);
        ASSERT_EQ(YRGameConfig::getInstance()->loadFile((dir / "c.json").string()), std::nullopt);
        if (httpTimeoutSec > 0) {
            auto data = YRGameConfig::getInstance()->data();
            data.httpTimeoutSec = httpTimeoutSec;
            YRGameConfig::getInstance()->setData(data);
            HttpTools::destroyInstance();
        }
        e2e::useClientFiles(dir / "data");
        oldExit = ExitService::setSink([this](int st) { exits.push_back(st); });
        ASSERT_TRUE(Entry::run());
    }
    void TearDown() override {
        Entry::resetForTests();
        server.reset();
        yr::Director::getInstance().reset();
        YRGameConfig::getInstance()->setData({});
        HttpTools::destroyInstance();
        yr::CredentialStore::setInstance(nullptr);
        if (oldExit) ExitService::setSink(oldExit);
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Frames on the real clock until `done` holds (or the time is up).
    bool until(const std::function<bool()>& done, double seconds = 20) {
        auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            yr::MainThreadQueue::instance().waitFor(5000);
            yr::Director::getInstance().tickByClock();
        }
        return done();
    }
    MessageBox* boxWith(const std::string& text) {
        for (auto* b : screens::boxes())
            if (b->getMsg() == text) return b;
        return nullptr;
    }

    // The account screen filled in and its login button pressed, then enter on the server entry
    // screen, by touches as a player does.
    void logInOnScreens(const std::string& account) {
        ASSERT_TRUE(until([] { return screens::named("loginAccountBox") != nullptr; }));
        dynamic_cast<yr::EditBox*>(screens::named("loginAccountBox"))->setText(account);
        dynamic_cast<yr::EditBox*>(screens::named("loginPasswordBox"))->setText("e2e-pw");
        ASSERT_TRUE(screens::tap("loginBtn"));
        enter();
    }
    void enter() {
        ASSERT_TRUE(until([] { return screens::named("enterGameBtn") != nullptr; }));
        ASSERT_TRUE(screens::tap("enterGameBtn"));
    }
    // Whether a shown label (plain or rich, as tips are) on screen reads the text.
    static bool textShown(yr::Node* n, const std::string& text) {
        if (!n || !screens::shown(n)) return false;
        if (auto* l = dynamic_cast<yr::Label*>(n); l && l->getString() == text) return true;
        if (auto* r = dynamic_cast<yr::YRRichLabel*>(n); r && r->plainText() == text) return true;
        for (const auto& c : n->getChildren())
            if (textShown(c.get(), text)) return true;
        return false;
    }
    static bool textShown(const std::string& text) {
        return textShown(screens::runningRoot(), text);
    }
    void recordRoleStep() {
        GlobalEventSystem->Bind(std::string(GameEvent::EVENT_CREATE_ROLE_UI),
                                [this](const yr::ValueList&) { ++roleSteps; });
        GlobalEventSystem->Bind(std::string(GameEvent::EVENT_SELECT_ROLE_UI),
                                [this](const yr::ValueList&) { ++roleSteps; });
    }

    yr::LogCapture capture;
    int roleSteps = 0;
    fs::path dir;
    int runs = 0;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::function<void(int)> oldExit;
    std::vector<int> exits;
};

struct FetchFault {
    const char* name;
    std::vector<std::string> args;
    int httpTimeout;
    int text;
};

class FetchFaultE2E : public LoginScreensE2E, public ::testing::WithParamInterface<FetchFault> {};

// A server list that cannot be fetched or read ends on the fetch screen's box; its retry then
// fetches the list: the start button is made and the account screen follows it.
TEST_P(FetchFaultE2E, EndsOnTheRetryBoxAndTheRetryGoesOn) {
    const FetchFault& c = GetParam();
    start(c.args, c.httpTimeout);
    ASSERT_TRUE(until([&] { return boxWith(word(c.text)) != nullptr; }));
    EXPECT_EQ(screens::named("startBtn"), nullptr);
    EXPECT_GT(screens::shoot(std::string("fetch-") + c.name), 3);
    ASSERT_TRUE(screens::tapBoxButton(boxWith(word(c.text)), 0));
    EXPECT_TRUE(until([] { return screens::named("loginAccountBox") != nullptr; }))
        << capture.joined();
    auto fetch = UIManager::Instance->getViewByName("GetServerListHUDView");
    ASSERT_TRUE(fetch);
    EXPECT_NE(screens::find(fetch->getRootNode().get(), "startBtn", false), nullptr);
    EXPECT_TRUE(exits.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ServerList, FetchFaultE2E,
    ::testing::Values(
        FetchFault{
            "status500", {"--http-status", "loginSetting=500", "--fault-times", "1"}, 0, 339},
        FetchFault{"notJson", {"--malformed-json", "loginSetting", "--fault-times", "1"}, 0, 358},
        FetchFault{"timeout",
                   {"--hang", "loginSetting", "--hang-ms", "3000", "--fault-times", "1"},
                   1,
                   339}),
    [](const auto& info) { return std::string(info.param.name); });

// A player on an empty account logs in on the screens, picks a head on the creation screen,
// keeps the drawn name, taps create and goes straight into the game scene (no selection
// screen in between).
TEST_F(LoginScreensE2E, AnEmptyAccountCreatesARoleOnScreenAndEntersTheGame) {
    start({});
    int selections = 0, entered = 0;
    GlobalEventSystem->Bind(std::string(GameEvent::EVENT_SELECT_ROLE_UI),
                            [&](const yr::ValueList&) { ++selections; });
    GlobalEventSystem->Bind(std::string(GameEvent::EventHeroEnterGame),
                            [&](const yr::ValueList&) { ++entered; });
    logInOnScreens("gina");
    ASSERT_TRUE(until([] { return screens::named("createRoleBtn") != nullptr; }))
        << capture.joined();
    EXPECT_GT(screens::shoot("e2e-CreateNewRoleView"), 8);
    ASSERT_TRUE(screens::tap("roleHead4"));
    auto* edit = dynamic_cast<yr::EditBox*>(screens::named("roleNameEdit"));
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->getText().empty());
    ASSERT_TRUE(screens::tap("createRoleBtn"));
    ASSERT_TRUE(until([&] { return entered > 0; })) << capture.joined();
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(SceneManager::getCurrentGameSceneName(), std::optional<std::string>("GameScene"));
    EXPECT_TRUE(capture.contains("sample main game: game scene ready, hero"));
}

// A bridge that refuses twice (the first try and its own retry) ends on the box that sends the
// player back to the account screen; logging in again goes on to the role step.
TEST_F(LoginScreensE2E, ARefusedBridgeEndsOnItsBoxAndLoggingInAgainGoesOn) {
    start({"--bridge-code", "9", "--fault-times", "2"});
    recordRoleStep();
    logInOnScreens("hana");
    const std::string text = word(352);
    ASSERT_TRUE(until([&] { return boxWith(text) != nullptr; }));
    EXPECT_GT(screens::shoot("fault-bridge"), 3);
    ASSERT_TRUE(screens::tapBoxButton(boxWith(text), 0));
    logInOnScreens("hana");
    EXPECT_TRUE(until([this] { return roleSteps > 0; }));
}

// A game server that takes the connection and never answers: after the spinner's time the tip
// says so and the entry screen stays; enter then reaches the role step.
TEST_F(LoginScreensE2E, ASilentGameServerEndsOnATipAndEnterTriesAgain) {
    start({"--silent-game", "--fault-times", "1"});
    recordRoleStep();
    logInOnScreens("ivan");
    const std::string tip = word(Config::kWordServerSilent);
    ASSERT_TRUE(until([&] { return textShown(tip); }, 25));
    EXPECT_GT(screens::shoot("fault-silent-game"), 3);
    EXPECT_EQ(roleSteps, 0);
    enter();
    EXPECT_TRUE(until([this] { return roleSteps > 0; }));
}

// A server in maintenance shows its notice in a box and is not entered; the entry screen stays.
TEST_F(LoginScreensE2E, AServerInMaintenanceShowsItsNoticeAndStaysOnTheEntryScreen) {
    start({"--maintenance"});
    recordRoleStep();
    logInOnScreens("jack");
    ASSERT_TRUE(until([] { return !screens::boxes().empty(); }));
    EXPECT_GT(screens::shoot("fault-maintenance"), 3);
    EXPECT_EQ(roleSteps, 0);
    EXPECT_FALSE(capture.contains("tag=BridgeAuth"));
    EXPECT_TRUE(screens::named("enterGameBtn"));
}

}  // namespace
