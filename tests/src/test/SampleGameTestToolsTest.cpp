/*
 * Runs the offline login, the skill view and the model view against the sample Lua game instead of
 * a recorder. Results are checked on both sides: in C++ on the views and the log, and in Lua by
 * asserts on the world's entities. The script host is a shared instance, so SetUp starts it afresh
 * for each test and TearDown empties it again.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"
#include "src/common/ScriptApi.h"
#include "src/test/SkillShowTestView.h"
#include "src/test/TestModelView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/test/TestToolsFixture.h"

namespace {

// The test tools against the sample main game (assets/scripts) through the production glue.
class SampleGameTestToolsTest : public TestToolsFixture {
  protected:
    void SetUp() override {
        TestToolsFixture::SetUp();
        // TestToolsFixture has just put in its recording game; it is taken out before ScriptApi is
        // installed.
        MainGameCalls::set(nullptr);
        auto& host = yr::ScriptHost::instance();
        host.reset();
        ScriptApi::install();
        host.setScriptFolder(std::string(LOGIN_SOURCE_DIR) + "/assets/scripts");
        // A fatal failure here keeps the test body from running against a world without its
        // scripts.
        ASSERT_TRUE(host.runScript("main.lua"));
    }
    void TearDown() override {
        yr::ScriptHost::instance().setScriptFolder("");
        yr::ScriptHost::instance().reset();
        ScriptApi::reset();
        TestToolsFixture::TearDown();
    }
};

TEST_F(SampleGameTestToolsTest, TheOfflineLoginEntersTheSampleWorldAndTheSkillViewHitsTheMonster) {
    yr::LogCapture log;
    TestEntry entry;
    entry.offlineLogin();
    // (Without a login world the sample's scene drawing stops at its login-manager call.)
    EXPECT_TRUE(yr::ScriptHost::instance().runString(
        "local h = GameWorld.Instance:getEntityManager():getHero()\n"
        "assert(h:getId() == '0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d' and h.x == 116 and h.y == "
        "92)\n"));
    entry.createSkillTestView();
    ASSERT_EQ(entry.skillView->skillViewList.size(), 4u);
    EXPECT_GT(screens::shoot("test_SkillShowTestView_sample"), 1);
    ASSERT_TRUE(screens::tap("skill_skill_zs_5"));
    ASSERT_TRUE(screens::tap("skillUseBtn"));
    // The hero stands at 116,92 and this skill carries him four cells, here towards smaller y: 92
    // - 4 = 88.
    EXPECT_TRUE(
        log.contains("sample main game: skill skill_zs_5 from 0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d "
                     "on testMonster_3_1, effect 1 to 116,88"))
        << log.joined();
    entry.setRenderLevel("3");
    // A failed Lua assert makes runString report failure. Level 3 shows the first six rows of 15
    // players, so 61 (row 6) is visible and 71 (row 7) is not. Titles are off even for players
    // that are shown, such as 11.
    auto shown = yr::ScriptHost::instance().runString(
        "local em = GameWorld.Instance:getEntityManager()\n"
        "assert(em:getEntityById('testMonster_3_61').visible == true)\n"
        "assert(em:getEntityById('testMonster_3_71').visible == false)\n"
        "assert(em:getEntityById('testMonster_3_11').titleVisible == false)\n"
        "assert(em:getEntityById('testMonster_3_player4').desc.modelId == 1043)\n");
    EXPECT_TRUE(shown) << log.joined();
}

TEST_F(SampleGameTestToolsTest, TheModelViewStepsThroughTheSampleEquipment) {
    ui->registerUI(TestModelView::kKey, [] { return TestModelView::create(); });
    ui->showUI(TestModelView::kKey);
    auto view = std::dynamic_pointer_cast<TestModelView>(ui->getViewByName(TestModelView::kKey));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->lists.weapons, (std::vector<std::string>{"equip_weapon_1", "equip_weapon_80"}));
    EXPECT_EQ(view->lists.wings, (std::vector<std::string>{"wing_1", "wing_8"}));
    ASSERT_TRUE(screens::tap("testModelWeapon"));
    // The view starts on the first weapon, so one tap moves to the second; no clothes or wing have
    // been chosen yet, hence the dashes.
    EXPECT_EQ(view->heroModelView->getString(), "model: weapon=equip_weapon_80 cloth=- wing=-");
}

}  // namespace
