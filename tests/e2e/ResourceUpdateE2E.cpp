// The resource update against a real devserver: a client with the shipped packages meets a
// server one main version ahead, downloads both whole packages over HTTP, puts them in place
// and logs in with the new packages mounted.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DevServerHarness.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRPackageManager.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/VdxUtils.h"
#include "src/common/GlobalFlags.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/main.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/res/ResManager.h"
#include "src/ui/MessageBox.h"
#include "tests/src/ScreenDriver.h"

namespace {

namespace fs = std::filesystem;

std::string md5Hex(const std::string& data) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(data.data(), data.size(), d, &n, EVP_md5(), nullptr);
    return yr::vdx::toHex(d, n);
}

const fs::path kAssets = fs::path(LOGIN_BINARY_DIR) / "assets";

class ResourceUpdateE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("resupdate-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "files");
        // The client holds the shipped packages (main 1, 0.1.6.0).
        for (const char* p : {"base.vdx", "extend.vdx"})
            fs::copy_file(kAssets / "packages" / p, dir / "data" / p);
    }
    void TearDown() override {
        Flags::_DEBUG_EXTEND = false;
        Entry::resetForTests();
        server.reset();
        yr::Director::getInstance().reset();
        YRGameConfig::getInstance()->setData({});
        yr::CredentialStore::setInstance(nullptr);
        fs::remove_all(dir);
    }
    // A newer package of the sources under assets/<folder> plus "update.txt", signed with the
    // build's key.
    void newerPackage(const std::string& name, const std::string& folder, uint32_t main,
                      const std::string& version) {
        yr::vdx::SecretKey sk{};
        std::string err;
        ASSERT_TRUE(yr::vdx::readKeyFile((kAssets / "keys/vdx.secret").string(), sk.data(),
                                         sk.size(), &err))
            << err;
        std::vector<yr::vdx::Source> src;
        ASSERT_TRUE(yr::vdx::collectFolder(
            (fs::path(LOGIN_SOURCE_DIR) / "assets" / folder).string(), src, &err))
            << err;
        src.push_back(
            {"update.txt", [version] { return std::optional<std::string>("new " + version); }});
        yr::vdx::BuildOptions o;
        o.name = name;
        o.mainVersion = main;
        o.subVersion = *VdxUtils::toVersionCount(version);
        ASSERT_TRUE(yr::vdx::buildPackage(src, o, sk, (dir / "files" / name).string(), &err))
            << err;
    }
    void start(std::vector<std::string> extra) {
        std::vector<std::string> args = e2e::clientFolderArgs(
            dir.string(), (kAssets / "keys/vdx.public").string(), (dir / "files").string());
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<e2e::DevServerProcess>(args);
        ASSERT_EQ(YRGameConfig::getInstance()->loadFile((dir / "c.json").string()), std::nullopt);
        yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
        yr::UserDefault::getInstance().setStorePath((dir / "data" / "UserDefault.json").string());
        yr::FileUtils::getInstance().addSearchPath(kAssets.string());
        yr::ScriptHost::instance().setScriptFolder(std::string(LOGIN_SOURCE_DIR) +
                                                   "/assets/scripts");
        ASSERT_TRUE(Entry::run());
        for (const char* e : {GameEvent::EventGetServerListState, GameEvent::EVENT_LOGIN_UI,
                              GameEvent::EVENT_SELECTSIGNSERVER_UI, GameEvent::EVENT_CREATE_ROLE_UI,
                              GameEvent::EventDownload, GameEvent::EventPatch})
            GlobalEventSystem->Bind(std::string(e),
                                    [this, e](const yr::ValueList&) { events.push_back(e); });
    }
    // Frames on the real clock until the event comes (or 40 s pass).
    bool waitEvent(const std::string& name, double seconds = 40) {
        auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            for (size_t i = mark; i < events.size(); ++i)
                if (events[i] == name) {
                    mark = i + 1;
                    return true;
                }
            yr::MainThreadQueue::instance().waitFor(5000);
            yr::Director::getInstance().tickByClock();
        }
        return false;
    }
    void enterServer1() {
        auto s = LoginWorld::Instance->getServerMgr()->getServerById(yr::Value("1"));
        ASSERT_TRUE(s);
        LoginWorld::Instance->getLoginManager()->connectServer(s->getServerIp(), s->getServerPort(),
                                                               s->getServerId());
    }
    size_t count(const std::string& name) const {
        return size_t(std::count(events.begin(), events.end(), name));
    }

    yr::LogCapture capture;
    fs::path dir;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::vector<std::string> events;
    size_t mark = 0;
};

TEST_F(ResourceUpdateE2E, AMainVersionStepReplacesBaseThenExtendAndTheLoginGoesOn) {
    newerPackage("base.vdx", "scripts", 2, "0.1.7.0");
    newerPackage("extend.vdx", "extend", 2, "0.1.7.0");
    start({"--main-version", "2", "--res-version", "0.1.7.0"});
    ASSERT_TRUE(waitEvent(GameEvent::EventGetServerListState));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_LOGIN_UI));
    LoginWorld::Instance->getLoginManager()->login("updater", "e2e-pw");
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    enterServer1();
    // "baseNeedDelete", then "extendNeedDelete", then no update is left.
    ASSERT_TRUE(waitEvent(GameEvent::EventDownload));
    ASSERT_TRUE(waitEvent(GameEvent::EventDownload));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    EXPECT_EQ(count(GameEvent::EventDownload), 2u);
    EXPECT_EQ(count(GameEvent::EventPatch), 0u);
    auto* pm = yr::YRPackageManager::Instance();
    EXPECT_EQ(pm->readFileFrom("base.vdx", "update.txt"),
              std::optional<std::string>("new 0.1.7.0"));
    EXPECT_EQ(pm->readFileFrom("extend.vdx", "update.txt"),
              std::optional<std::string>("new 0.1.7.0"));
    for (const auto& e : fs::directory_iterator(dir / "data" / "download"))
        EXPECT_EQ(e.path().extension(), ".vdx") << e.path();  // no partial file left
    // The next enter finds the packages current and goes on to the game server.
    enterServer1();
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_CREATE_ROLE_UI));
}

// A server one resource version ahead offers a patch of the base package: it is downloaded,
// merged into the mounted package, and the update screen goes back to the server entry screen.
TEST_F(ResourceUpdateE2E, APatchIsDownloadedAndMerged) {
    newerPackage("base.vdx", "scripts", 1, "0.1.7.0");
    std::string err;
    yr::vdx::SecretKey sk{};
    ASSERT_TRUE(
        yr::vdx::readKeyFile((kAssets / "keys/vdx.secret").string(), sk.data(), sk.size(), &err));
    ASSERT_TRUE(yr::vdx::buildPatch((kAssets / "packages/base.vdx").string(),
                                    (dir / "files/base.vdx").string(), sk,
                                    (dir / "files/patch_0.1.7.0_pvr.vdx").string(), &err))
        << err;
    fs::remove(dir / "files/base.vdx");
    {
        // The update list names the patch by its MD5, as the server's list would.
        std::ifstream in(dir / "files/patch_0.1.7.0_pvr.vdx", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(dir / "updates.json")
            << nlohmann::json::array({{{"version", "0.1.7.0"},
                                       {"md5", md5Hex(bytes)},
                                       {"resName", "base_patch.vdx"}}})
                   .dump();
    }
    start({"--res-version", "0.1.7.0", "--update-list", (dir / "updates.json").string()});
    ASSERT_TRUE(waitEvent(GameEvent::EventGetServerListState));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_LOGIN_UI));
    LoginWorld::Instance->getLoginManager()->login("patcher", "e2e-pw");
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    enterServer1();
    ASSERT_TRUE(waitEvent(GameEvent::EventDownload));
    ASSERT_TRUE(waitEvent(GameEvent::EventPatch));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    EXPECT_EQ(yr::YRPackageManager::Instance()->readFileFrom("base.vdx", "update.txt"),
              std::optional<std::string>("new 0.1.7.0"));
}

// The update fixture's one patch for both packages: after the merge both are at the server's
// version, so the next enter goes on to the game server.
TEST_F(ResourceUpdateE2E, ATwoTargetPatchMovesBaseAndExtendTogether) {
    fs::remove_all(dir / "files");
    fs::copy(kAssets / "update", dir / "files");
    start({"--res-version", "0.1.7.0", "--update-list", (dir / "files/updates.json").string()});
    ASSERT_TRUE(waitEvent(GameEvent::EventGetServerListState));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_LOGIN_UI));
    LoginWorld::Instance->getLoginManager()->login("twotargets", "e2e-pw");
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    enterServer1();
    ASSERT_TRUE(waitEvent(GameEvent::EventPatch));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    for (const char* p : {"base.vdx", "extend.vdx"})
        EXPECT_EQ(VdxUtils::getPackVersion(p).text, "0.1.7.0") << p;
    enterServer1();
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_CREATE_ROLE_UI));
    EXPECT_EQ(count(GameEvent::EventDownload), 1u);
}

// The first download of the base package comes with a changed byte: the error box offers a new
// try, and the second download is whole.
TEST_F(ResourceUpdateE2E, ACorruptedByteIsRetriedFromTheErrorBox) {
    newerPackage("base.vdx", "scripts", 1, "0.1.7.0");
    start({"--res-version", "0.1.7.0", "--corrupt-files", "--fault-times", "2"});
    ASSERT_TRUE(waitEvent(GameEvent::EventGetServerListState));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_LOGIN_UI));
    LoginWorld::Instance->getLoginManager()->login("retrier", "e2e-pw");
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    // Base 0.1.6.0 against a server at 0.1.7.0 asks for the patches; the test forces the whole
    // base package by its key, as the version check does for a missing base.
    auto* res = ResManager::Instance;
    ASSERT_TRUE(res);
    res->requestUpdateRes("1", std::string("miniVerUpdate"), std::string("base"), "ResUpdateTag");
    ASSERT_TRUE(waitEvent(GameEvent::EventDownload));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (screens::boxes().empty() && std::chrono::steady_clock::now() < until) {
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().tickByClock();
    }
    ASSERT_EQ(screens::boxes().size(), 1u);
    EXPECT_EQ(screens::boxes()[0]->getMsg(),
              std::optional<std::string>("下载文件出错是否需要重新下载"));
    screens::tapBoxButton(screens::boxes()[0], 0);
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    EXPECT_EQ(yr::YRPackageManager::Instance()->readFileFrom("base.vdx", "update.txt"),
              std::optional<std::string>("new 0.1.7.0"));
}

}  // namespace

// A role of level 30 without the extend package: the role selection's gate asks the extend
// download (probe, then the list with the extend item), the update screen puts the package in
// place, and the next enter goes into the game with the new extend mounted.
TEST_F(ResourceUpdateE2E, ALevel30RoleDownloadsTheExtendFromRoleSelectionThenEntersTheGame) {
    fs::remove(dir / "data/extend.vdx");
    newerPackage("extend.vdx", "extend", 1, "0.1.6.0");
    std::ofstream(dir / "roles.json")
        << R"({"nextIdentity": 10002, "nextRole": 100002, "accounts": {"climber": {
              "identityId": "10001", "roles": [{"id": "100001", "name": "Climb1",
              "profession": 1, "gender": 2, "level": 30}]}}})";
    yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
    start({"--res-version", "0.1.6.0"});
    // The desktop build checks the role level only with its extend test switch.
    Flags::_DEBUG_EXTEND = true;
    for (const char* e : {GameEvent::EVENT_SELECT_ROLE_UI, GameEvent::EventHeroEnterGame})
        GlobalEventSystem->Bind(std::string(e),
                                [this, e](const yr::ValueList&) { events.push_back(e); });
    ASSERT_TRUE(waitEvent(GameEvent::EventGetServerListState));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_LOGIN_UI));
    LoginWorld::Instance->getLoginManager()->login("climber", "e2e-pw");
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    enterServer1();
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECT_ROLE_UI));
    EXPECT_EQ(count(GameEvent::EventDownload), 0u);  // the base is current: no update at entry
    EXPECT_EQ(VdxUtils::getPackVersion("extend.vdx").text, VdxUtils::defaultVersion);

    ASSERT_TRUE(screens::tap("enterGameBtn"));
    ASSERT_TRUE(waitEvent(GameEvent::EventDownload));
    EXPECT_TRUE(capture.contains("enterGame: level 30 needs the extend packages"));
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECTSIGNSERVER_UI));
    EXPECT_EQ(count(GameEvent::EventHeroEnterGame), 0u);
    auto* pm = yr::YRPackageManager::Instance();
    EXPECT_EQ(pm->readFileFrom("extend.vdx", "update.txt"),
              std::optional<std::string>("new 0.1.6.0"));

    enterServer1();
    ASSERT_TRUE(waitEvent(GameEvent::EVENT_SELECT_ROLE_UI));
    ASSERT_TRUE(screens::tap("enterGameBtn"));
    ASSERT_TRUE(waitEvent(GameEvent::EventHeroEnterGame));
    EXPECT_EQ(count(GameEvent::EventDownload), 1u);
    EXPECT_EQ(pm->readFileFrom("extend.vdx", "update.txt"),
              std::optional<std::string>("new 0.1.6.0"));
    EXPECT_TRUE(fs::exists(dir / "data/extend.vdx"));
}
