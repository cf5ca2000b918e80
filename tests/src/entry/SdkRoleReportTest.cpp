#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/SdkRoleReport.h"
#include "src/common/GlobalFlags.h"
#include "src/object/manager/ServerMgr.h"
#include "tests/src/OneServerWorld.h"

namespace {

SdkRoleReportInput input(const std::string& action, PropertyTable props) {
    return {action, "12", "Dragon", MainGame::Hero{"hero-7", std::move(props)}, 3, "法师", 1700000000};
}

TEST(SdkRoleReportTest, MembersAreTextsFromTheHeroAndServer) {
    PropertyTable p = {{"unbindedGold", 250}, {"unionName", "Guild"}, {"name", "Ann"},
                       {"gender", 2},         {"level", 31},          {"birthday", 1386948263762LL},
                       {"professionId", 2},   {"fightValue", 9000}};
    auto j = nlohmann::json::parse(buildSdkRoleReport(input("enterServer", p)));
    const std::map<std::string, std::string> want = {
        {"action", "enterServer"}, {"serverID", "12"},         {"serverName", "Dragon"},
        {"balance", "250"},        {"vipLevel", "3"},          {"partyName", "Guild"},
        {"roleID", "hero-7"},      {"roleName", "Ann"},        {"gender", "2"},
        {"roleLevel", "31"},       {"roleCTime", "1386948263"}, {"roleLevelUpTime", "0"},
        {"professionId", "2"},     {"professionName", "法师"}, {"power", "9000"}};
    EXPECT_EQ(j.size(), want.size());
    for (const auto& [k, v] : want) EXPECT_EQ(j.value(k, std::string("<missing>")), v) << k;
}

TEST(SdkRoleReportTest, DefaultsAndTheLevelUpTime) {
    auto empty = nlohmann::json::parse(buildSdkRoleReport(input("createRole", {})));
    EXPECT_EQ(empty["partyName"], "unKnown");
    EXPECT_EQ(empty["roleLevel"], "0");
    EXPECT_EQ(empty["balance"], "0");
    EXPECT_EQ(empty["roleName"], "");
    EXPECT_EQ(empty["roleLevelUpTime"], "0");
    auto up = nlohmann::json::parse(buildSdkRoleReport(input("updateLevel", {})));
    EXPECT_EQ(up["roleLevelUpTime"], "1700000000");
    // A name with quotes stays data.
    auto quoted = nlohmann::json::parse(buildSdkRoleReport(input("enterServer", {{"name", "a\"b"}})));
    EXPECT_EQ(quoted["roleName"], "a\"b");
}

TEST(SdkRoleReportTest, NothingWithoutServerOrHero) {
    OneServerWorld world;
    yr::LogCapture log;
    EXPECT_FALSE(gSubmitUserData("enterServer"));
    EXPECT_TRUE(log.contains("gSubmitUserData enterServer: no selected server, nothing reported"));

    ASSERT_TRUE(OneServerWorld::selectServer());
    EXPECT_FALSE(gSubmitUserData("enterServer"));
    EXPECT_TRUE(log.contains("gSubmitUserData enterServer: no hero, nothing reported"));

    ASSERT_TRUE(yr::ScriptHost::instance().runString(
        "function MainGame_getHero() return 'h1', {'name', 'Bo', 'level', 4} end"
        " function MainGame_getVipLevel() return 2 end"));
    // Built on every build, handed to the SDK only on its path (not "win32", SDK login on).
    struct Case { const char* platform; bool sdkLogin, sent; };
    for (const Case& c : {Case{"win32", true, false}, Case{"android", false, false}, Case{"android", true, true}}) {
        YRLoginManager::getInstance()->reset();
        GameConfigData d;
        d.platform = c.platform;
        YRGameConfig::getInstance()->setData(d);
        Flags::isSdkLogin = c.sdkLogin;
        auto report = gSubmitUserData("enterServer");
        ASSERT_TRUE(report);
        auto j = nlohmann::json::parse(*report);
        EXPECT_EQ(j["serverID"], "5");
        EXPECT_EQ(j["roleName"], "Bo");
        EXPECT_EQ(j["roleLevel"], "4");
        EXPECT_EQ(j["vipLevel"], "2");
        EXPECT_EQ(YRLoginManager::getInstance()->lastUserData(), c.sent ? *report : "") << c.platform;
    }
}

}  // namespace
