// The version check, the update list and its items, the replies and the reward messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/VdxUtils.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/common/GlobalFlags.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/res/ResManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kResVer =
    R"({"baseUrl": "http://h/base/[resVer]/[format]/base.vdx", "version": "0.1.7.0",
  "extendUrl": "http://h/ext/[resVer]/[format]/extend.vdx",
  "pvr": {"baseMD5": "b-pvr", "extendMD5": "e-pvr"}})";

// Each test drives a real ResManager against a temporary data directory. The services it calls are
// lambdas that record into the fixture's vectors, so a test sets the members, calls the manager
// and then compares what was recorded. Packages are really built and signed on disk, because the
// version check reads them from there.
class UpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's directory. Whatever an earlier run with the same id left behind is removed
        // first.
        dir = fs::temp_directory_path() / ("resup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "download");
        GameConfigData config;
        config.dataDir = dir.string();
        config.platform = "android";
        YRGameConfig::getInstance()->setData(config);
        // A fresh key pair per test: the package manager gets the public half, and package() signs
        // with the secret half, so both must come from this one call.
        yr::vdx::generateKeyPair(pk, sk);
        pm()->reset();
        pm()->setPublicKey(pk);
        pm()->setStoragePath(dir.string());
        VdxUtils::resetState();
        Flags::resetAll();
        // Routes and flags are global, so they are emptied before the manager is made. Clearing
        // the routes after that line could drop ones the manager needs for its replies.
        HttpHandler::clearRoutes();
        res = std::make_unique<ResManager>(services());
    }
    void TearDown() override {
        // The manager goes first because its services hold this fixture's pointer. Then file work
        // is waited for and the main-thread queue drained, in that order, so that anything the
        // work queued has run before the directory and the config are taken away.
        res.reset();
        YRGameHelper::waitForFileWork();
        yr::MainThreadQueue::instance().drain();
        pm()->reset();
        HttpHandler::clearRoutes();
        Flags::resetAll();
        YRGameConfig::getInstance()->setData({});
        fs::remove_all(dir);
    }
    static yr::YRPackageManager* pm() { return yr::YRPackageManager::Instance(); }

    ResManager::Services services() {
        // The lambdas read the fixture's members at call time, not now. A test can therefore
        // change checkUrl, network or serverRes halfway and the next call sees the new value.
        ResManager::Services s;
        s.selectedServer = [this]() -> std::optional<ResManager::SelectedServer> {
            if (!hasServer) return std::nullopt;
            return ResManager::SelectedServer{"12", serverRes, serverMain};
        };
        s.resourceCheckUrl = [this] { return checkUrl; };
        // Nothing is sent and no reply comes back. A test that wants a reply feeds it in itself
        // through HttpHandler::httpCallback with the recorded tag.
        s.httpGet = [this](const std::string& url, const std::string& tag) {
            gets.push_back({url, tag});
        };
        s.network = [this] { return network; };
        s.tip = [this](const std::string& t) { tips.push_back(t); };
        // The answer function is kept rather than called, so a test can press a button later: 0 is
        // OK and 1 is Cancel.
        s.askBox = [this](const std::string& t, std::function<void(int)> f) {
            boxes.push_back(t);
            boxAnswer = std::move(f);
        };
        // Only the first argument is recorded, in brackets after the name, as in
        // "EventDownload(false)". An event without arguments is recorded as its bare name.
        s.fire = [this](const std::string& e, const yr::ValueList& a) {
            fired.push_back(e + (a.empty() ? "" : "(" + a[0].toString() + ")"));
        };
        s.heroLevel = [] { return std::nullopt; };
        // A missing body is written as "-", which keeps it apart from an empty one: message 150
        // without a body becomes "150:-".
        s.sendMessage = [this](int id, const std::optional<std::string>& body) {
            sent.push_back(std::to_string(id) + ":" + body.value_or("-"));
            return true;
        };
        // A key other than "extend.vdx" gives an empty list, not nullopt. The two rewards differ
        // in their prefix on purpose of the check in ItemsPerKey, where "item_gold_1" comes out as
        // "gold_1" and "item_x" stays as it is.
        s.resDownloadRewards = [](const std::string& key)
            -> std::optional<std::vector<std::pair<std::string, int64_t>>> {
            if (key != "extend.vdx") return std::vector<std::pair<std::string, int64_t>>{};
            return std::vector<std::pair<std::string, int64_t>>{{"item_gold_1", 5}, {"item_x", 1}};
        };
        s.hideLoadingHUD = [this] { ++hides; };
        s.leaveUpdateScreen = [this] { ++leaves; };
        return s;
    }

    // Builds a signed package with a single small entry directly in the data directory. The
    // function has to return void, since a failing ASSERT_TRUE leaves it with a plain return.
    void package(const std::string& name, uint32_t main, const std::string& version) {
        std::vector<yr::vdx::Source> src{{"x", [] { return std::optional<std::string>("y"); }}};
        yr::vdx::BuildOptions o;
        o.name = name;
        o.mainVersion = main;
        // The dotted version is turned into the number the package header takes. The result is
        // dereferenced unchecked, so callers must pass a version that toVersionCount accepts.
        o.subVersion = *VdxUtils::toVersionCount(version);
        std::string err;
        ASSERT_TRUE(yr::vdx::buildPackage(src, o, sk, (dir / name).string(), &err)) << err;
    }

    fs::path dir;
    yr::vdx::PublicKey pk{};
    yr::vdx::SecretKey sk{};
    std::unique_ptr<ResManager> res;
    bool hasServer = true;
    yr::Value serverRes{"0.1.6.0"};
    yr::Value serverMain{int64_t{1}};
    std::string checkUrl = "http://check/res/{resourceVer}/{format}";
    int network = YRGameHelper::kWifi;
    std::vector<std::pair<std::string, std::string>> gets;
    std::vector<std::string> tips, boxes, fired, sent;
    std::function<void(int)> boxAnswer;
    int hides = 0, leaves = 0;
};

// Each row puts a base and an extend package on disk, or leaves one out, sets the server's main
// and resource version, and names the download key, the current version and the result that must
// follow.
TEST_F(UpdateTest, VersionCheckTable) {
    struct Case {
        const char* what;
        std::optional<std::pair<uint32_t, std::string>> base, extend;
        std::string platform;
        const char* serverRes;
        int64_t serverMain;
        std::string key, current;
        bool result;
    };
    const Case cases[] = {
        {"main step",
         {{1, "0.1.6.0"}},
         {{1, "0.1.6.0"}},
         "android",
         "0.1.6.0",
         2,
         "baseNeedDelete",
         "miniVerUpdate",
         true},
        {"no base",
         std::nullopt,
         {{1, "0.1.6.0"}},
         "android",
         "0.1.6.0",
         0,
         "base",
         "miniVerUpdate",
         true},
        {"win32 without packages", std::nullopt, std::nullopt, "win32", "0.1.6.0", 0, "other",
         "0.0.0.0", false},
        {"extend main behind",
         {{2, "0.1.6.0"}},
         {{1, "0.1.6.0"}},
         "android",
         "0.1.6.0",
         2,
         "extendNeedDelete",
         "miniVerUpdate",
         true},
        {"extend older, server at base",
         {{1, "0.1.6.0"}},
         {{1, "0.1.5.0"}},
         "android",
         "0.1.6.0",
         1,
         "other",
         "0.1.5.0",
         true},
        {"extend older, server at extend",
         {{1, "0.1.6.0"}},
         {{1, "0.1.5.0"}},
         "android",
         "0.1.5.0",
         1,
         "other",
         "0.1.5.0",
         false},
        {"extend absent counts not",
         {{1, "0.1.6.0"}},
         std::nullopt,
         "android",
         "0.1.6.0",
         0,
         "other",
         "0.1.6.0",
         false},
        {"server newer",
         {{1, "0.1.6.0"}},
         {{1, "0.1.6.0"}},
         "android",
         "0.1.7.0",
         1,
         "other",
         "0.1.6.0",
         true},
        {"extend 1.x never counts",
         {{1, "0.1.6.0"}},
         {{1, "1.0.0.0"}},
         "android",
         "0.1.6.0",
         1,
         "other",
         "0.1.6.0",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Packages loaded for the previous row are let go before their files are removed and
        // rebuilt, so the check cannot answer from the old ones.
        pm()->releaseLoadPackage();
        fs::remove(dir / "base.vdx");
        fs::remove(dir / "extend.vdx");
        if (c.base) package("base.vdx", c.base->first, c.base->second);
        if (c.extend) package("extend.vdx", c.extend->first, c.extend->second);
        GameConfigData config;
        config.dataDir = dir.string();
        config.platform = c.platform;
        YRGameConfig::getInstance()->setData(config);
        serverRes = yr::Value(c.serverRes);
        serverMain = yr::Value(c.serverMain);
        // The check leaves its outcome in these two members, so they are put back for each row.
        // Otherwise a row could pass on what the row before it left there.
        res->currentVersion = "0.0.0.0";
        res->downloadkey = "other";
        EXPECT_EQ(res->checkResVersion(), c.result);
        EXPECT_EQ(res->getDownloadKey(), c.key);
        EXPECT_EQ(res->getCurrentVersion(), c.current);
    }
    // Without a selected server there is nothing to compare with, so the check gives false and
    // says so in the log. The capture must exist before the call to see that line.
    hasServer = false;
    yr::LogCapture logs;
    EXPECT_FALSE(res->checkResVersion());
    EXPECT_TRUE(logs.contains("no selected server"));
}

TEST_F(UpdateTest, RequestUrlFromTheTemplate) {
    res->requestUpdateRes("12", std::string("0.1.6.0"), std::nullopt, "ResUpdateTag");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].first, "http://check/res/12/0.1.6.0/pvr");
    EXPECT_EQ(gets[0].second, "ResUpdateTag");
    // Without a version the current one is asked; a key given becomes the list's key.
    res->currentVersion = "miniVerUpdate";
    res->requestUpdateRes("12", std::nullopt, std::string("extendAndPatch"), "ExtendVersion");
    EXPECT_EQ(gets[1].first, "http://check/res/12/miniVerUpdate/pvr");
    EXPECT_EQ(res->getDownloadKey(), "extendAndPatch");
    // A template without "{": tip 341, nothing sent.
    checkUrl = "http://check/res/";
    res->requestUpdateRes("12", std::nullopt, std::nullopt, "ResUpdateTag");
    // The count is still 2 from the requests above, which shows that the third call stopped before
    // httpGet.
    EXPECT_EQ(gets.size(), 2u);
    EXPECT_EQ(tips, std::vector<std::string>{"网络不给力, 获取更新数据出错, 请稍后再试"});
}

TEST_F(UpdateTest, VersionBlockReplacesWholeOrNothing) {
    ASSERT_TRUE(res->paserVersionData(json::parse(kResVer)));
    auto withPvrtc = json::parse(kResVer);
    // A "pvrtc4" record with only a baseMD5 is accepted, whereas a "pvr" record without its
    // extendMD5 is among the refused blocks below.
    withPvrtc["pvrtc4"] = {{"baseMD5", "b-pvrtc"}};
    ASSERT_TRUE(res->paserVersionData(withPvrtc));
    EXPECT_EQ(res->packageMD5.count("pvrtc4"), 1u);
    // A later block without pvrtc4 leaves no stale record.
    ASSERT_TRUE(res->paserVersionData(json::parse(kResVer)));
    EXPECT_EQ(res->packageMD5.count("pvrtc4"), 0u);
    // Refused blocks change nothing.
    const char* refused[] = {
        R"({"baseUrl": 5, "version": "0.1.8.0", "extendUrl": "u", "pvr": {"baseMD5": "x", "extendMD5": "y"}})",
        R"({"baseUrl": "u", "version": "../x", "extendUrl": "u", "pvr": {"baseMD5": "x", "extendMD5": "y"}})",
        R"({"baseUrl": "u", "version": "0.1.8.0", "extendUrl": "u", "pvr": {"baseMD5": "x"}})",
        R"({"baseUrl": "u", "version": "0.1.8.0", "extendUrl": "u", "pvr": {"baseMD5": "x", "extendMD5": 1}})",
        R"([])",
    };
    // The blocks fail for different reasons: a number as URL, a version that is no dotted number,
    // an extendMD5 that is absent or a number, and an array in place of the object. Most carry
    // otherwise good new values, so a block stored field by field before its check would show up
    // in the three comparisons.
    for (const char* r : refused) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(res->paserVersionData(json::parse(r)));
        EXPECT_EQ(res->packageVersion, "0.1.7.0");
        EXPECT_EQ(res->getServerBaseMD5(), "b-pvr");
        EXPECT_EQ(res->getPackageUrl(std::string("base")),
                  "http://h/base/[resVer]/[format]/base.vdx");
    }
}

TEST_F(UpdateTest, ItemsPerKey) {
    ASSERT_TRUE(res->paserVersionData(json::parse(kResVer)));
    package("base.vdx", 1, "0.1.6.0");
    package("extend.vdx", 1, "0.1.6.0");
    VdxUtils::extendVersionList["extend.vdx"] = "0.1.6.0";
    // Only the first entry may become an item. The second has a path step in its version and the
    // third in its file name, and both are dropped without spoiling the rest of the list.
    const json list = json::parse(R"({"resUrlPath": "http://h/patch/[resVer]/[format]/p",
      "resUpdate": [{"version": "0.1.7.0", "md5": "m1", "resName": "base_fix.vdx"},
                    {"version": "../0", "md5": "m2", "resName": "bad.vdx"},
                    {"version": "0.1.8.0", "md5": "m3", "resName": "../../base.vdx"}]})");
    struct Case {
        std::string key;
        std::vector<std::string> names;  // "P " package, "p " patch
        bool callback;
    };
    // "other" and "extendAndPatch" give patches, the delete keys give a whole package plus a
    // callback, and "extent" gives nothing while the extend is there. A key that is not known,
    // such as "anything", falls back to the base package.
    const Case cases[] = {
        {"other", {"p download//base_fix.vdx"}, false},
        {"extendAndPatch", {"p download//base_fix.vdx"}, false},  // the extend is there
        {"baseNeedDelete", {"P base_0.1.7.0_pvr.vdx"}, true},
        {"extendNeedDelete", {"P extend_0.1.7.0_pvr.vdx"}, true},
        {"extent", {}, false},
        {"base", {"P base_0.1.7.0_pvr.vdx"}, false},
        {"anything", {"P base_0.1.7.0_pvr.vdx"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared per row, since a callback set for a delete key would otherwise still be there
        // for the next key.
        res->downloadCallBack = nullptr;
        res->setDownloadKey(c.key);
        // The return value tells whether any item was made, so an empty list and false go
        // together.
        EXPECT_EQ(res->paserResJson(list), !c.names.empty());
        std::vector<std::string> got;
        for (const auto& i : res->getPatchUrlList())
            got.push_back((i.package ? "P " : "p ") + i.name);
        EXPECT_EQ(got, c.names);
        EXPECT_EQ(static_cast<bool>(res->getDownloadCallBack()), c.callback);
        // Parsing puts the key back to "other" whatever it was, so a caller has to set the key
        // again before each parse.
        EXPECT_EQ(res->getDownloadKey(), "other");
    }
    // The patch item's URL and MD5; a package item's URL and MD5.
    res->setDownloadKey("other");
    res->paserResJson(list);
    EXPECT_EQ(res->getPatchUrlList()[0].url, "http://h/patch/0.1.7.0/pvr/p.vdx");
    EXPECT_EQ(res->getPatchUrlList()[0].md5, "m1");
    // An absent extend is built for a level of 12 (counts as 30), with its reward.
    VdxUtils::extendVersionList["extend.vdx"] = "0.0.0.0";
    res->setLevel(12);
    res->setDownloadKey("extent");
    // An empty object is enough here: the extend's URL and MD5 come from the version block parsed
    // at the start, not from the reply.
    ASSERT_TRUE(res->paserResJson(json::parse("{}")));
    EXPECT_EQ(res->getPatchUrlList()[0].url, "http://h/ext/0.1.7.0/pvr/extend.vdx");
    EXPECT_EQ(res->getPatchUrlList()[0].md5, "e-pvr");
    EXPECT_EQ(res->getResDownloadRewardKey(), std::optional<std::string>("extend.vdx"));
    ASSERT_TRUE(res->getReward().has_value());
    EXPECT_EQ(*res->getReward(),
              (std::vector<std::pair<std::string, int64_t>>{{"gold_1", 5}, {"item_x", 1}}));
}

TEST_F(UpdateTest, Replies) {
    ASSERT_TRUE(res->paserVersionData(json::parse(kResVer)));
    const std::string list =
        R"({"resUrlPath": "http://h/p", "resUpdate": [{"version": "0.1.7.0", "md5": "m", "resName": "p1.vdx"}]})";
    struct Case {
        int status;
        std::string body;
        int net;
        std::string tip, fire, box;
    };
    // A bad status and a "null" body share one tip, broken JSON and an empty list have their own.
    // A good list starts the download at once on wifi and asks first on mobile. The mobile row has
    // to stay last, because the button presses after the loop use its box and its emptied event
    // list.
    const Case cases[] = {
        {500, list, YRGameHelper::kWifi, "网络不给力, 获取更新数据出错, 请稍后再试", "", ""},
        {200, "null", YRGameHelper::kWifi, "网络不给力, 获取更新数据出错, 请稍后再试", "", ""},
        {200, "{bad", YRGameHelper::kWifi, "Error:  ", "", ""},
        {200, R"({"resUrlPath": "u", "resUpdate": []})", YRGameHelper::kWifi, "更新列表解析失败",
         "", ""},
        {200, list, YRGameHelper::kWifi, "", "EventDownload(false)", ""},
        {200, list, YRGameHelper::kMobile, "", "", "当前网络不是wifi是否继续下载"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        tips.clear();
        fired.clear();
        boxes.clear();
        network = c.net;
        // Through the route production registers: it hides the spinner first.
        int before = hides;
        HttpHandler([](auto) {}).httpCallback(c.status, "ResUpdateTag", c.body);
        EXPECT_EQ(hides, before + 1);
        // Asserted, not just expected, because tips[0] is read next.
        ASSERT_EQ(tips.size(), c.tip.empty() ? 0u : 1u);
        if (!c.tip.empty()) {
            // Compared as a prefix, since the JSON error's own text may follow "Error:  ".
            EXPECT_EQ(tips[0].rfind(c.tip, 0), 0u) << tips[0];
        }
        EXPECT_EQ(fired,
                  c.fire.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fire});
        EXPECT_EQ(boxes,
                  c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
    // Off wifi: Cancel starts nothing, OK fires the download.
    boxAnswer(1);
    EXPECT_TRUE(fired.empty());
    boxAnswer(0);
    EXPECT_EQ(fired, std::vector<std::string>{"EventDownload(false)"});
    // The probe's reply asks for the list from the package version with the extend key.
    gets.clear();
    // This tag takes another path than the list's: the reply leads to a new request instead of
    // being parsed as an update list.
    HttpHandler([](auto) {}).httpCallback(200, "ExtendVersion", "{}");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].first, "http://check/res/12/0.1.7.0/pvr");
    EXPECT_EQ(gets[0].second, "ResUpdateTag");
    // The same version as the server's: "miniVerUpdate" with key "extent".
    serverRes = yr::Value("0.1.7.0");
    // The key passed in is "extendAndPatch", but it does not survive, as the version given equals
    // the server's. The request also goes out under a tag of its own, "ResUpdateSilent".
    res->downloadExtend(true, std::string("extendAndPatch"), std::string("0.1.7.0"));
    EXPECT_EQ(gets[1].first, "http://check/res/12/miniVerUpdate/pvr");
    EXPECT_EQ(gets[1].second, "ResUpdateSilent");
    EXPECT_EQ(res->getDownloadKey(), "extent");
}

TEST_F(UpdateTest, RewardMessagesAreSent) {
    res->requestCanGetReward();
    // Without a key nothing is sent, so three calls leave only two messages.
    res->requestGetReward(std::nullopt);
    res->requestGetReward(std::string("7"));
    EXPECT_EQ(sent, (std::vector<std::string>{"150:-", "151:7"}));
    EXPECT_FALSE(res->canGetReward());
    // The reward can be fetched once the feedback has arrived and its list names the manager's own
    // reward key. Before that canGetReward() is false.
    res->rewardKey = "extend.vdx";
    res->setResRewardData({"extend.vdx"});
    EXPECT_TRUE(res->hasResrewardFeedBack());
    EXPECT_TRUE(res->canGetReward());
}

TEST(QDVersion, OutOfRangeGivesNothing) {
    EXPECT_EQ(LoginManager::getQDVersion(yr::Value("255.255.255.200"), yr::Value(int64_t{300})),
              "");
    EXPECT_EQ(LoginManager::getQDVersion(yr::Value("0.2.0.3"), yr::Value(int64_t{1} << 40)), "");
    EXPECT_EQ(LoginManager::getQDVersion(yr::Value("0.2.0.3"), yr::Value(300)), "0.2.1.44");
}

}  // namespace
