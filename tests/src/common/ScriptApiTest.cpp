#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"
#include "src/common/GlobalFlags.h"
#include "src/common/ScriptApi.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"

namespace {

class ScriptApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        yr::ScriptHost::instance().reset();
        GlobalEventSystem = std::make_unique<EventSystem>();
        ScriptApi::install();
    }
    void TearDown() override {
        ScriptApi::reset();
        GameEvent::reset();
        GlobalEventSystem.reset();
        Flags::resetAll();
        yr::ScriptHost::instance().reset();
    }
    bool run(const std::string& code) { return yr::ScriptHost::instance().runString(code); }
    yr::Value global(const std::string& name) { return yr::ScriptHost::instance().getGlobal(name); }
};

TEST_F(ScriptApiTest, ScriptsBindAndFireWithValuesBothWays) {
    yr::ValueList seen;
    GlobalEventSystem->Bind("EventReconnect", [&](const yr::ValueList& a) { seen = a; });
    ASSERT_TRUE(run(R"(
        got = nil
        h = GlobalEventSystem:Bind(GameEvent.EventHeroEnterGame, function(a, b, c) got = {a, b, c} end)
        GlobalEventSystem.Fire("EventReconnect", true, 10, "x")
    )"));
    EXPECT_EQ(seen, (yr::ValueList{true, 10, "x"}));
    GlobalEventSystem->Fire(GameEvent::EventHeroEnterGame, {1.5, "two", yr::Value::List{3}});
    EXPECT_EQ(global("got"), yr::Value(yr::Value::List{1.5, "two", yr::Value::List{3}}));
    ASSERT_TRUE(run("GlobalEventSystem:UnBind(h); got = nil"));
    GlobalEventSystem->Fire(GameEvent::EventHeroEnterGame);
    EXPECT_TRUE(global("got").isNil());
}

TEST_F(ScriptApiTest, ErrorsBecomeScriptErrorsAndNeverLeaveTheHandler) {
    yr::LogCapture log;
    EXPECT_FALSE(run("GlobalEventSystem.Fire(nil)"));
    EXPECT_TRUE(log.contains("Try to call EventSystem:Fire() with a nil event_name"));
    EXPECT_TRUE(run("GlobalEventSystem.Bind('E', function() error('inside handler') end)"));
    log.clear();
    EXPECT_NO_THROW(GlobalEventSystem->Fire("E"));
    EXPECT_TRUE(log.contains("inside handler"));
    EXPECT_TRUE(log.contains(std::string(40, '-')));
    EXPECT_TRUE(run("assert(GlobalEventSystem.Bind(nil, print) == nil)"));
    EXPECT_TRUE(log.contains("Try to bind to a nil event_name"));
}

TEST_F(ScriptApiTest, MainGameExtendsTheEventTable) {
    EXPECT_FALSE(GameEvent::lookup("EVENT_MAIN_UI"));
    ASSERT_TRUE(run("GameEvent.EVENT_MAIN_UI = 'EVENT_MAIN_UI'"));
    EXPECT_EQ(GameEvent::lookup("EVENT_MAIN_UI"), "EVENT_MAIN_UI");
    EXPECT_FALSE(GameEvent::lookup("a.b"));
    EXPECT_EQ(global("GameEvent.EventErrorCode"), yr::Value("EventErrorCode"));
}

TEST_F(ScriptApiTest, FlagsAndLog) {
    Flags::isSdkLogin = false;
    Flags::_DEBUG_MODE = true;
    ScriptApi::publishFlags();
    EXPECT_EQ(global("isSdkLogin"), yr::Value(false));
    EXPECT_EQ(global("_DEBUG_MODE"), yr::Value(true));
    EXPECT_TRUE(global("_d_download").isNil());
    EXPECT_TRUE(global("_DEMBUG_NO_EXTEND").isNil());
    yr::LogCapture log;
    ASSERT_TRUE(run("XDEBUG('T', 'a', nil, 3)"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[T]  a  3"});
}

}  // namespace
