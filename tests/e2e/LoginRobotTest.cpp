// The test login robot against a real devserver with the stand-in SDK: slot 1 on an empty
// account creates a role and enters the game; the next start takes slot 2 and logs that role
// in. Each screen it passed is written to build/screens/robot/ and must not be blank.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ClientFrames.h"
#include "DevServerHarness.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/script/ScriptHost.h"
#include "src/main.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/guaji/LoginGuajiScreens.h"
#include "src/utils/RandomSource.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class LoginRobotE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("robot-" + std::to_string(::getpid()));
        fs::create_directories(dir / "data");
        shots = fs::path(LOGIN_BINARY_DIR) / "screens" / "robot";
        fs::remove_all(shots);
        server = std::make_unique<e2e::DevServerProcess>(std::vector<std::string>{
            "--client-config", (dir / "c.json").string(), "--client-platform", "android",
            "--client-data-dir", (dir / "data").string(), "--state", (dir / "roles.json").string(),
            "--files", std::string(LOGIN_BINARY_DIR) + "/assets/packages", "--client-package-key",
            std::string(LOGIN_BINARY_DIR) + "/assets/keys/vdx.public"});
        auto* cfg = YRGameConfig::getInstance();
        ASSERT_EQ(cfg->loadFile((dir / "c.json").string()), std::nullopt);
        auto data = cfg->data();
        data.testMarkers = true;
        data.stringConfig["robotScreens"] = shots.string();
        cfg->setData(data);
        // The tester's file: the switch on, slot 1 without a server, slot 2 on server 1.
        std::ofstream(dir / "data" / "myAuto.txt")
            << R"({"on": true, "index": 1, "note": "kept", "all": [null, {"server": 1}]})";
        e2e::useClientFiles(dir / "data");
        // The shortest waits of every range: the robot's timers on the manual clock.
        RandomSource::set([](int lo, int) { return lo; });
        renderer = yr::OffscreenRenderer::create(960, 640);
        ASSERT_TRUE(renderer);
        yr::Director::getInstance().setClock(&clock);
        yr::Director::getInstance().setRenderer(renderer.get());
    }
    void TearDown() override {
        Entry::resetForTests();
        server.reset();
        RandomSource::set(nullptr);
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setRenderer(nullptr);
        yr::Director::getInstance().setClock(nullptr);
        YRLoginManager::getInstance()->reset();
        YRGameConfig::getInstance()->setData({});
        HttpTools::destroyInstance();
        yr::CredentialStore::setInstance(nullptr);
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::optional<json> output() const {
        std::ifstream in(dir / "data" / "output.txt");
        if (!in) return std::nullopt;
        json j = json::parse(in, nullptr, false);
        return j.is_discarded() ? std::nullopt : std::optional<json>(j);
    }
    // One start of the client until its slot is in output.txt: frames of 0.05 s on the manual
    // clock, each after waiting briefly for replies from the devserver.
    bool runUntilRecorded(int slot) {
        if (!Entry::run()) return false;
        for (int frame = 0; frame < 4000; ++frame) {
            auto out = output();
            if (out && out->contains(std::to_string(slot))) {
                yr::Director::getInstance().advance(LoginGuajiScreens::kGameShotDelay + 0.5,
                                                    0.05);  // the game scene's shot
                return true;
            }
            yr::MainThreadQueue::instance().waitFor(5000);
            yr::Director::getInstance().advance(0.05, 0.05);
        }
        return false;
    }
    // Distinct colours on a coarse grid of the shot: a blank frame has one.
    static int colours(const fs::path& png) {
        auto t = yr::Texture2D::createFromFile(png.string());
        if (!t) return 0;
        std::set<uint32_t> seen;
        for (int y = 4; y < t->getPixelsHigh(); y += 16)
            for (int x = 4; x < t->getPixelsWide(); x += 16) {
                yr::Color4B c = t->pixelAt(x, y);
                seen.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            }
        return int(seen.size());
    }

    yr::LogCapture capture;
    yr::ManualClock clock;
    fs::path dir, shots;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::unique_ptr<yr::OffscreenRenderer> renderer;
};

TEST_F(LoginRobotE2E, CreatesARoleOnAnEmptyAccountThenLogsItInOnTheNextSlot) {
    ASSERT_TRUE(runUntilRecorded(1)) << capture.joined();
    EXPECT_TRUE(LoginGuajiMgr::Instance && LoginGuajiMgr::Instance->isNeedGuaji());
    Entry::resetForTests();
    yr::Director::getInstance().reset();
    ASSERT_TRUE(runUntilRecorded(2)) << capture.joined();

    auto settings = json::parse(std::ifstream(dir / "data" / "myAuto.txt"), nullptr, false);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings["index"], 3);
    EXPECT_EQ(settings["note"], "kept");
    ASSERT_EQ(settings["all"].size(), 2u);
    const json first = settings["all"][0], second = settings["all"][1];
    EXPECT_EQ(second["server"], 1);
    EXPECT_EQ(first["roleName"], second["roleName"]) << "the role made in slot 1 is logged in";
    EXPECT_EQ(first["sdkUserName"], second["sdkUserName"]);
    EXPECT_FALSE(first["sdkUserName"].get<std::string>().empty());
    EXPECT_EQ(first["serverId"], json(1)) << "the first server of the list";
    auto out = output();
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)["index"], 1);
    EXPECT_EQ((*out)["1"], json::array({first["roleName"], first["serverName"]}));
    EXPECT_EQ((*out)["2"], json::array({second["roleName"], second["serverName"]}));

    // One creation request in the whole walk, and the robot never typed or pressed.
    size_t creations = 0;
    for (const auto& l : capture.lines())
        creations += l.find("LoginGuajiMgr: role creation request") != std::string::npos;
    EXPECT_EQ(creations, 1u);
    for (const char* shot : {"slot1-SignServerView", "slot1-AllServerView",
                             "slot1-CreateNewRoleView", "slot1-GameScene", "slot2-SignServerView",
                             "slot2-AllServerView", "slot2-SelectRoleView", "slot2-GameScene"})
        EXPECT_GT(colours(shots / (std::string(shot) + ".png")), 2) << shot;
    EXPECT_FALSE(fs::exists(shots / "slot1-SelectRoleView.png"));
}

}  // namespace
