/*
 * Checks the JSON that submitExtendData hands to the login manager when the hero comes from a
 * script. Each case defines MainGame_getHero in the script host, resets YRLoginManager, submits,
 * and parses lastExtendData. The selected server, the platform and the SDK login flag from SetUp
 * hold for every case.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/object/manager/StatisticsMgr.h"
#include "tests/src/OneServerWorld.h"

namespace {

// submitExtendData on the SDK path, with a selected server and the main game's hero from script.
class StatisticsExtendDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(OneServerWorld::selectServer());
        GameConfigData d;
        d.platform = "android";
        YRGameConfig::getInstance()->setData(d);
        Flags::isSdkLogin = true;
    }
    OneServerWorld world;
};

TEST_F(StatisticsExtendDataTest, HeroFieldsComeThroughTheirGettersWithTheirKinds) {
    struct Case {
        const char* heroProps;  // the main game's hero table, flat
        nlohmann::json want;
    };
    const Case cases[] = {
        {"{}", {{"unbindGold", 0}, {"roleName", ""}, {"roleLevel", 0}, {"unionName", ""}}},
        {"{'unbindedGold', 250, 'name', 'Ann', 'level', 31, 'unionName', 'Guild'}",
         {{"unbindGold", 250}, {"roleName", "Ann"}, {"roleLevel", 31}, {"unionName", "Guild"}}},
        // A value of the other kind is passed on unchanged.
        {"{'name', 7, 'level', '12'}",
         {{"unbindGold", 0}, {"roleName", 7}, {"roleLevel", "12"}, {"unionName", ""}}},
    };
    for (const auto& c : cases) {
        // The script function returns the hero's id first and then a flat table of names and
        // values in turn, pasted in from the case.
        ASSERT_TRUE(yr::ScriptHost::instance().runString(
            std::string("function MainGame_getHero() return 'h1', ") + c.heroProps +
            " end function MainGame_getVipLevel() return 2 end"));
        YRLoginManager::getInstance()->reset();
        // Made anew for each case, because a manager submits its data once; a shared one would
        // send nothing after the first case.
        StatisticsMgr stats;
        stats.submitExtendData();
        auto j = nlohmann::json::parse(YRLoginManager::getInstance()->lastExtendData());
        // A missing gold or level becomes 0 and a missing name "". JSON values of different kinds
        // are unequal, so the text "12" would not pass for the number 12.
        for (const auto& [k, v] : c.want.items()) EXPECT_EQ(j[k], v) << c.heroProps << " " << k;
        EXPECT_EQ(j["roleId"], "h1");
        EXPECT_EQ(j["viplevel"], 2);
        EXPECT_EQ(j["zoneId"], "5");
        EXPECT_EQ(j["zoneName"], "S");
        // Once only.
        YRLoginManager::getInstance()->reset();
        stats.submitExtendData();
        EXPECT_EQ(YRLoginManager::getInstance()->lastExtendData(), "");
    }
}

}  // namespace
