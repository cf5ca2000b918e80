/*
 * Checks the install, step, version update and error log requests of StatisticsMgr as whole URLs.
 * SetUp gives the configuration, the store path and the window size known values, the Services
 * supply the rest, and each case sends one request that the post hook records. Device values
 * differ between machines, so the expected text is built from the same YRDeviceInfo calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/YRDeviceInfo.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "src/object/manager/StatisticsMgr.h"
#include "tests/src/TestDir.h"

namespace {

// The four statistics requests as the manager builds and posts them, byte for byte.
class StatisticsUrlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = YRGameConfig::getInstance()->data();
        GameConfigData d;
        d.dataDir = dir.file("data");
        d.gameKey = "gk";
        // The blank is there to be encoded: it has to appear as qd%201 in the URLs.
        d.qdKey = "qd 1";
        d.clientVersion = "1.2.3.4";
        YRGameConfig::getInstance()->setData(d);
        // Moves the stored values into the test's own directory, so the test neither reads nor
        // changes those at the default path.
        yr::UserDefault::getInstance().setStorePath(dir.file("store.json"));
        yr::Director::getInstance().setWinSize({960, 640});
    }
    void TearDown() override {
        yr::Director::getInstance().reset();
        YRGameConfig::getInstance()->setData(saved);
    }
    static std::string enc(const std::string& s) { return YRGameHelper::urlEncode(s); }
    // Base64 comes first and URL encoding second, because base64 can contain +, / and =, which
    // have a meaning of their own in a query. "log line" becomes bG9nIGxpbmU= and then
    // bG9nIGxpbmU%3D.
    static std::string b64(const std::string& s) { return enc(YRGameHelper::base64Encode(s)); }

    TestDir dir;
    GameConfigData saved;
};

TEST_F(StatisticsUrlsTest, InstallStepVersionUpdateAndUpload) {
    std::vector<std::string> posts;  // "tag url"
    StatisticsMgr::Services s;
    s.post = [&](const std::string& url, const std::string& tag) {
        posts.push_back(tag + " " + url);
    };
    s.servicesUrl = [] { return std::string("http://stats/s.php"); };
    // In the step request this id goes out as base64: the three bytes of "u 7" give dSA3, with no
    // padding to encode.
    s.userId = [] { return std::string("u 7"); };
    s.targetVersion = [] { return std::string("1.3.0.0"); };
    s.hasBaseInApp = [] { return false; };
    s.postEvent = [](const std::string&, const std::string&) {};
    StatisticsMgr m(s);

    // The first three requests share this part; the error log upload carries only its content and
    // the player name.
    const std::string common =
        "uuid=" + enc(YRDeviceInfo::getUUid()) + "&gameKey=gk&qdKey=qd%201&packageKey=1.2.3.4";
    const struct {
        std::function<void()> send;
        std::string want;
    } cases[] = {
        {[&] { m.requestInstallStatistics(); },
         "InstallStatistics http://stats/s.php?action=install&" + common +
             "&widthPixels=960&heightPixels=640&density=1&densityDPI=160&manufacture=" +
             b64(YRDeviceInfo::getManuFactuer()) + "&model=" + b64(YRDeviceInfo::getModel()) +
             "&os=" + b64(YRDeviceInfo::getSystemVer()) + "&oldPackageKey=&installType=2"},
        {[&] { m.requestStepStatistics(10130); },
         "noTag http://stats/s.php?action=step&" + common + "&step=10130&userId=dSA3"},
        {[&] { m.requestAppVersionTypeStatistics(2); },
         "noTag http://stats/s.php?action=versionUpdate&" + common +
             "&targetKey=1.3.0.0&updateType=2"},
        {[&] { m.requestErrorLogUpload(yr::Value("log line"), yr::Value("名")); },
         "ErrorLogUpload http://stats/s.php?action=upload&content=bG9nIGxpbmU%3D&playerName=5ZCN"},
    };
    for (const auto& c : cases) {
        // posts is shared by the cases, so it is emptied before each request.
        posts.clear();
        c.send();
        // Exactly one post is required, and the assertion stops the test before posts[0] could be
        // read from an empty vector.
        ASSERT_EQ(posts.size(), 1u) << c.want;
        EXPECT_EQ(posts[0], c.want);
    }
}

}  // namespace
