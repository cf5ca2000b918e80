/*
 * Covers the table helpers, the one-shot timer object, the property store of BaseObj and the login
 * helpers for text, pictures and layout. The timer tests run on a manual clock that the fixture
 * hands to the Director, so time moves only through advance. Several tests change process-wide
 * objects (Director, YRGameConfig, ScriptHost) and put them back before they end, because later
 * tests would otherwise see the changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginGameDef.h"
#include "src/common/BaseObj.h"
#include "src/utils/ScheduleObject.h"
#include "src/utils/tableUtils.h"
#include "tests/src/TestDir.h"

namespace {

TEST(TableUtilsTest, SizeEmptyEqualHasMergeCopy) {
    using M = std::map<yr::Value::List::size_type, int>;
    M gaps = {{1, 10}, {5, 50}};
    // Entries are counted, not keys up to the highest: keys 1 and 5 give 2.
    EXPECT_EQ(tableUtils::size(gaps), 2u);
    EXPECT_EQ(tableUtils::size(yr::Value("text")), 0u);
    EXPECT_TRUE(tableUtils::isEmpty(yr::Value()));
    EXPECT_FALSE(tableUtils::isEmpty(std::map<std::string, int>{{"k", 1}}));
    M more = {{1, 10}, {5, 50}, {6, 60}};
    // Compared both ways round, because gaps is a subset of more: a check that walked only the
    // first table would call them equal in one direction.
    EXPECT_FALSE(tableUtils::isEqual(gaps, more));
    EXPECT_FALSE(tableUtils::isEqual(more, gaps));
    EXPECT_TRUE(tableUtils::isEqual(gaps, tableUtils::cp(gaps)));
    // The search goes through values: 50 is a value here, while 5 is only a key.
    EXPECT_TRUE(tableUtils::has(gaps, 50));
    EXPECT_FALSE(tableUtils::has(gaps, 5));
    M target = {{1, 1}, {2, 2}};
    // The first table is written into the second: key 1 changes from 1 to 10, key 2 stays and key
    // 5 is added.
    tableUtils::merge(gaps, target);
    EXPECT_EQ(target, (M{{1, 10}, {2, 2}, {5, 50}}));
}

class ScheduleObjectTest : public ::testing::Test {
protected:
    void SetUp() override { yr::Director::getInstance().setClock(&clock); }
    void TearDown() override {
        // The clock is a member of the fixture, so the Director has to let go of its pointer
        // before the fixture is destroyed.
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    void advance(double s) { yr::Director::getInstance().advance(s, s); }
    yr::ManualClock clock;
};

TEST_F(ScheduleObjectTest, RunsOnceAfterTheDelay) {
    int runs = 0;
    auto obj = ScheduleObject::create([&] { ++runs; }, 0.5f);
    ASSERT_TRUE(obj);
    EXPECT_NE(obj->scheduleId, yr::kNoTimer);
    obj->startSchedule([&] { runs += 100; }, 0.1f);  // already set: nothing
    // 0.49 s is past the 0.1 s of the second call, so runs would be 100 here if that call had
    // replaced the pending one.
    advance(0.49);
    EXPECT_EQ(runs, 0);
    advance(0.01);
    EXPECT_EQ(runs, 1);
    // The id is back at kNoTimer after the run, which marks the object as idle; two more seconds
    // bring no second run.
    EXPECT_EQ(obj->scheduleId, yr::kNoTimer);
    advance(2);
    EXPECT_EQ(runs, 1);
    // Without a function or without a delay there is no object at all.
    EXPECT_FALSE(ScheduleObject::create(nullptr, 1.0f));
    EXPECT_FALSE(ScheduleObject::create([] {}, std::nullopt));
}

TEST_F(ScheduleObjectTest, ZeroDelayIsTheNextFrameAndStopOrDeleteCancels) {
    int runs = 0;
    ScheduleObject zero([&] { ++runs; }, 0);
    // A delay of 0 does not run the function inside the constructor; it waits for the next frame.
    EXPECT_EQ(runs, 0);
    advance(1.0 / 60);
    EXPECT_EQ(runs, 1);
    zero.startSchedule([&] { runs += 10; }, 1);  // idle again: can start anew
    zero.stopSchedule();
    {
        // The object dies with its timer still pending, so the destructor has to cancel it.
        // Otherwise the advance below would add 100, just as a timer that ignored stopSchedule
        // would add 10.
        ScheduleObject dropped([&] { runs += 100; }, 0.1f);
    }
    advance(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(ScheduleObjectTest, AnErrorInTheFunctionIsLoggedNotThrown) {
    yr::LogCapture log;
    ScheduleObject bad([] { throw std::runtime_error("timer failed"); }, 0);
    // The exception stays inside the timer call. It is logged with a rule of 40 dashes, and the id
    // is cleared as after a normal run.
    EXPECT_NO_THROW(advance(1.0 / 60));
    EXPECT_TRUE(log.contains(std::string(40, '-')));
    EXPECT_EQ(bad.scheduleId, yr::kNoTimer);
}

TEST(BaseObjTest, PropertyTable) {
    BaseObj o;
    auto shared = std::make_shared<PropertyTable>(PropertyTable{{"a", 1}, {"b", 2}});
    o.setPT(shared);
    // A null table is refused and the one set before stays in place.
    o.setPT(nullptr);
    EXPECT_EQ(o.getPT(), shared);  // taken over, not copied
    o.updatePT({});
    // The update is seen through shared because the object works on that same table: b is
    // overwritten, c added and a left alone.
    o.updatePT({{"b", 20}, {"c", 3}});
    EXPECT_EQ(*shared, (PropertyTable{{"a", 1}, {"b", 20}, {"c", 3}}));
    // Setting nil erases the key instead of storing a nil under it.
    o.setProperty("a", yr::Value());
    EXPECT_TRUE(o.getProperty("a").isNil());
    EXPECT_FALSE(shared->count("a"));
    o.setProperty(7, "x");
    (*shared)["7"] = "seven";
    // A number is not turned into a text key: 7 reads nil although "7" is in the table.
    EXPECT_TRUE(o.getProperty(7).isNil());
    EXPECT_EQ(o.getProperty("7"), yr::Value("seven"));
    EXPECT_TRUE(o.getId().isNil());
    o.setId("id1");
    o.setRefId(9);
    EXPECT_EQ(o.getId(), yr::Value("id1"));
    EXPECT_EQ(o.getRefId(), yr::Value(9));
}

TEST(LoginGameDefTest, ProfessionGenderSexAndSpecialWords) {
    // The results fit (first - 1) * 2 + second: 3 and 2 give 6, 2 and 1 give 3. A first argument
    // of 4 is out of range and gives 0, and a missing second one gives no value.
    EXPECT_EQ(TransToProfessionAndGender(3, 2), 6);
    EXPECT_EQ(TransToProfessionAndGender(2, 1), 3);
    EXPECT_EQ(TransToProfessionAndGender(4, 1), 0);
    EXPECT_EQ(TransToProfessionAndGender(1, std::nullopt), std::nullopt);
    EXPECT_EQ(G_getSexNameById(1), "男");
    EXPECT_EQ(G_getSexNameById(2), "女");
    EXPECT_EQ(G_getSexNameById("1"), "");
    EXPECT_EQ(G_specialWord("Hero"), "Hero");
    for (const char* bad : {"a b", "a\"b", "x\\y", "a|b", "a~", "<>", "a'"}) EXPECT_FALSE(G_specialWord(bad)) << bad;
    EXPECT_FALSE(G_CCSizeMake(std::nullopt));
    EXPECT_EQ(G_CCSizeMake(yr::Size(3, 4)), yr::Size(3, 4));
}

TEST(LoginGameDefTest, KeywordFilterMatchesLiterally) {
    // A row is a keyword and its alternatives, split at the bar. The keyword decides whether the
    // row applies at all; then each alternative found is replaced by two asterisks, whatever its
    // length.
    const std::vector<KeywordRow> rows = {{"bad", "bad|worse"}, {".", "."}, {"a+", "a+"}};
    EXPECT_EQ(G_keyWorldFilter("a bad and worse day", rows), "a ** and ** day");
    EXPECT_EQ(G_keyWorldFilter("plain name", rows), "plain name");  // "." matches only a dot
    EXPECT_EQ(G_keyWorldFilter("v1.2", rows), "v1**2");
    EXPECT_EQ(G_keyWorldFilter("aaa a+", rows), "aaa **");
    EXPECT_EQ(G_keyWorldFilter("worse only", rows), "worse only");  // keyword absent
}

TEST(LoginGameDefTest, LoadingBackgroundByChannelCode) {
    struct Case { yr::Value code; const char* want; };
    const Case cases[] = {
        {40003, "loginUi/login/loading_zuvoru.png"}, {"4001", "loginUi/login/loading_zuvoru.png"},
        {"", "loginUi/login/loading.jpg"},           {"abc", "loginUi/login/loading.jpg"},
        {999, "loginUi/login/loading.jpg"},          {yr::Value(), "loginUi/login/loading.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(getLoadingBgResFor(c.code), c.want) << c.code.toString();
    GameConfigData d;
    d.qdCode1 = "40003";
    YRGameConfig::getInstance()->setData(d);
    EXPECT_EQ(getLoadingBgRes(), "loginUi/login/loading_zuvoru.png");
    // Clears the shared configuration and also covers the case of no code being set.
    YRGameConfig::getInstance()->setData({});
    EXPECT_EQ(getLoadingBgRes(), "loginUi/login/loading.jpg");
}

TEST(LoginGameDefTest, MainGameAccessorsNeedTheMainGame) {
    yr::ScriptHost::instance().reset();
    EXPECT_FALSE(G_getHero());
    EXPECT_EQ(G_keyWorldFilter("a bad day"), "a bad day");
    // The filter without a rows argument fetches its rows from this script function, so the same
    // text is now changed.
    ASSERT_TRUE(yr::ScriptHost::instance().runString(
        "function MainGame_getKeywordRows() return {{'bad', 'bad'}} end"));
    EXPECT_EQ(G_keyWorldFilter("a bad day"), "a ** day");
    yr::ScriptHost::instance().reset();
    EXPECT_EQ(G_getMaxHp({{"maxHP", 120}}), yr::Value(120));
    EXPECT_EQ(G_getMaxMP({}), yr::Value(0));
}

TEST(LoginGameDefTest, BigScaleCoversTheScreenAndSurvivesZeroSize) {
    yr::Director::getInstance().setWinSize({480, 320});
    struct Case { yr::Size size; float scale; };
    // The scale is the larger of the two side ratios but never below 1. 480x200 on a 480x320
    // screen gives max(1, 1.6) = 1.6, while 600x400 would need only 0.8 and gets 1. A zero side
    // has no ratio, so it gives 1 and a log line.
    const Case cases[] = {{{600, 400}, 1.0f}, {{240, 160}, 2.0f}, {{480, 200}, 1.6f}, {{0, 0}, 1.0f}, {{480, 0}, 1.0f}};
    for (const auto& c : cases) {
        auto n = yr::Node::create();
        // Starts away from 1, so that an expected scale of 1 must have been set by the call.
        n->setScale(0.5f);
        n->setContentSize(c.size);
        yr::LogCapture log;
        G_setBigScale(n);
        EXPECT_FLOAT_EQ(n->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(n->getScaleY(), c.scale);
        EXPECT_EQ(log.contains("G_setBigScale"), c.size.width == 0 || c.size.height == 0);
    }
    yr::Director::getInstance().reset();
}

TEST(LoginGameDefTest, LayoutColumnAndRow) {
    auto node = [](float w, float h) {
        auto n = yr::Node::create();
        n->setContentSize({w, h});
        return n;
    };
    struct Case { std::optional<yr::Size> view; bool adjust; float height; };
    for (const Case& c : {Case{std::nullopt, false, 100}, Case{yr::Size(50, 200), true, 200},
                          Case{yr::Size(50, 200), false, 100}}) {
        auto box = yr::Node::create();
        std::vector<yr::Node::Ptr> nodes = {node(10, 20), node(30, 30), node(20, 40)};
        ASSERT_EQ(G_layoutContainerNode(box, nodes, 5, E_DirectionMode::Vertical, c.view, c.adjust), box);
        // The heights and two gaps add up to 20 + 30 + 40 + 2 * 5 = 100. Only a view together with
        // adjust gives the box the view's 200.
        EXPECT_EQ(box->getContentSize().height, c.height);
        // Without a view the first node alone sets the width: 10, although the second node is 30
        // wide.
        EXPECT_EQ(box->getContentSize().width, c.view ? 50 : 10);
        EXPECT_EQ(box->getChildrenCount(), 3u);
        float w = box->getContentSize().width, top = box->getContentSize().height;
        // Nodes are stacked from the top: the second starts 20 + 5 = 25 below it, the third 30 + 5
        // further down at 60. In the box of height 200 the spare room is left at the bottom.
        EXPECT_EQ(nodes[0]->getBoundingBox().getMaxY(), top);
        EXPECT_EQ(nodes[1]->getBoundingBox().getMaxY(), top - 25);
        EXPECT_EQ(nodes[2]->getBoundingBox().getMaxY(), top - 60);
        for (auto& n : nodes) EXPECT_FLOAT_EQ(n->getBoundingBox().getMidX(), w / 2);
    }
    auto row = yr::Node::create();
    std::vector<yr::Node::Ptr> nodes = {node(10, 20), node(30, 30)};
    G_layoutContainerNode(row, nodes, 2, E_DirectionMode::Horizontal);
    // The width is 10 + 2 + 30 = 42. The height is again the first node's, so the second node, 30
    // high, is centred on 10 and sticks out above and below.
    EXPECT_EQ(row->getContentSize(), yr::Size(42, 20));
    EXPECT_EQ(nodes[1]->getBoundingBox().getMinX(), 12);
    EXPECT_FLOAT_EQ(nodes[1]->getBoundingBox().getMidY(), 10);
    EXPECT_FALSE(G_layoutContainerNode(row, {}, 0));
    EXPECT_FALSE(G_layoutContainerNode(nullptr, nodes, 0));
}

}  // namespace
