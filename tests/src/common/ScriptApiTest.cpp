/*
 * Checks the event system, the event name table, the flags and the log functions from both sides
 * of the script border. Values fired in C++ must arrive in Lua functions and the other way round,
 * and results are read back through script globals or captured log lines. The longest test follows
 * an error out of a bound function, first to a script that fired the event and then through a
 * timer to the frame loop. The event system, flags and script host are process-wide, so the
 * fixture renews or resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"
#include "src/common/GlobalFlags.h"
#include "src/common/ScriptApi.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/main.h"

namespace {

class ScriptApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        yr::ScriptHost::instance().reset();
        GlobalEventSystem = std::make_unique<EventSystem>();
        ScriptApi::install();
    }
    // Flags and added event names would otherwise carry over into later tests, for example
    // EVENT_MAIN_UI, which one test expects to be absent at its start.
    void TearDown() override {
        ScriptApi::reset();
        GameEvent::reset();
        GlobalEventSystem.reset();
        Flags::resetAll();
        yr::ScriptHost::instance().reset();
    }
    bool run(const std::string& code) { return yr::ScriptHost::instance().runString(code); }
    // The name may be a path with a dot, as in "GameEvent.EventErrorCode".
    yr::Value global(const std::string& name) { return yr::ScriptHost::instance().getGlobal(name); }
};

TEST_F(ScriptApiTest, ScriptsBindAndFireWithValuesBothWays) {
    yr::ValueList seen;
    GlobalEventSystem->Bind("EventReconnect", [&](const yr::ValueList& a) { seen = a; });
    // Bind is called with ':' and Fire with '.', and both forms must work. The C++ function
    // receives only the event's values, without the event name.
    ASSERT_TRUE(run(R"(
        got = nil
        h = GlobalEventSystem:Bind(GameEvent.EventHeroEnterGame, function(a, b, c) got = {a, b, c} end)
        GlobalEventSystem.Fire("EventReconnect", true, 10, "x")
    )"));
    EXPECT_EQ(seen, (yr::ValueList{true, 10, "x"}));
    GlobalEventSystem->Fire(GameEvent::EventHeroEnterGame, {1.5, "two", yr::Value::List{3}});
    EXPECT_EQ(global("got"), yr::Value(yr::Value::List{1.5, "two", yr::Value::List{3}}));
    // got is cleared after UnBind, so it can stay nil only if the next Fire no longer reaches the
    // function.
    ASSERT_TRUE(run("GlobalEventSystem:UnBind(h); got = nil"));
    GlobalEventSystem->Fire(GameEvent::EventHeroEnterGame);
    EXPECT_TRUE(global("got").isNil());
}

TEST_F(ScriptApiTest, ErrorsBecomeScriptErrorsAndNeverLeaveTheHandler) {
    yr::LogCapture log;
    // The two nil names are treated differently: Fire raises an error, so the run fails, while
    // Bind logs a line and returns nil, so the script goes on.
    EXPECT_FALSE(run("GlobalEventSystem.Fire(nil)"));
    EXPECT_TRUE(log.contains("Try to call EventSystem:Fire() with a nil event_name"));
    EXPECT_TRUE(run("assert(GlobalEventSystem.Bind(nil, print) == nil)"));
    EXPECT_TRUE(log.contains("Try to bind to a nil event_name"));
}

// A bound function that raises ends the firing: the later functions are not called and the
// error reaches the firer, a script at its Fire call, C++ code up to the frame loop's guard.
TEST_F(ScriptApiTest, AnErrorInABoundFunctionLeavesFireAndReachesTheFirer) {
    int cppCalls = 0;
    ASSERT_TRUE(run(R"(
        calls = {}
        GlobalEventSystem:Bind("E", function(x) calls[#calls + 1] = "first " .. x end)
        GlobalEventSystem:Bind("E", function(x) error("boom in handler") end)
        GlobalEventSystem:Bind("E", function(x) calls[#calls + 1] = "third " .. x end)
    )"));
    // Bound last, after the three script functions. Functions run in the order of binding, so the
    // error in the second one must keep this count at 0.
    GlobalEventSystem->Bind("E", [&](const yr::ValueList&) { ++cppCalls; });

    ASSERT_TRUE(run(R"(
        ok, msg = pcall(GlobalEventSystem.Fire, GlobalEventSystem, "E", "s")
        after = "went on"
    )"));
    EXPECT_EQ(global("ok"), yr::Value(false));
    EXPECT_NE(global("msg").asString().find("boom in handler"), std::string::npos)
        << global("msg").asString();
    EXPECT_EQ(global("calls"), yr::Value(yr::Value::List{"first s"}));
    EXPECT_EQ(global("after"), yr::Value("went on"));
    EXPECT_EQ(cppCalls, 0);

    // A C++ firer on a timer: the frame loop's guard logs the error in the handler's form and
    // the next frame runs.
    yr::ManualClock clock;
    yr::Director::getInstance().setClock(&clock);
    Entry::installErrorHandler();
    int ticks = 0;
    yr::Director::getInstance().scheduler().schedule(
        [&](float) {
            // Only the first tick fires the event. The second tick shows that the timer is still
            // scheduled after the error.
            if (++ticks == 1) GlobalEventSystem->Fire("E", {"c"});
        },
        0.1f);
    yr::FrameLoop loop(nullptr);
    yr::LogCapture log;
    // This step runs before the clock has moved. The two steps in the loop then advance it by 0.1
    // s each, which matches the timer's interval and gives two ticks.
    loop.step();
    for (int i = 0; i < 2; ++i) {
        clock.advanceMicros(100'000);
        loop.step();
    }
    yr::setCallbackErrorHandler(nullptr);
    // The scheduled function refers to the local ticks, so it must be dropped before this test
    // returns. The clock is a local too and is detached next.
    yr::Director::getInstance().reset();
    yr::Director::getInstance().setClock(nullptr);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(global("calls"), yr::Value(yr::Value::List{"first s", "first c"}));
    EXPECT_EQ(cppCalls, 0);
    // The handler's block: dashes, the message with both tracebacks, dashes.
    const auto& lines = log.lines();
    auto at = std::find(lines.begin(), lines.end(), std::string(40, '-'));
    // Three entries are read from at onwards. This also covers a search that found no dashes,
    // where the distance is 0.
    ASSERT_GE(lines.end() - at, 3) << log.joined();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(at[1].rfind("LUA ERROR: ", 0), 0u) << at[1];
    EXPECT_NE(at[1].find("boom in handler"), std::string::npos);
    EXPECT_NE(at[1].find("stack traceback:"), std::string::npos);
    EXPECT_EQ(at[2], std::string(40, '-'));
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
    // The flags were changed after install(), so they are published again to reach the script. The
    // two names that were not set here read as nil.
    ScriptApi::publishFlags();
    EXPECT_EQ(global("isSdkLogin"), yr::Value(false));
    EXPECT_EQ(global("_DEBUG_MODE"), yr::Value(true));
    EXPECT_TRUE(global("_d_download").isNil());
    EXPECT_TRUE(global("_DEMBUG_NO_EXTEND").isNil());
    yr::LogCapture log;
    // XDEBUG leaves out the nil between its values, while iprint below prints it as a word.
    ASSERT_TRUE(run("XDEBUG('T', 'a', nil, 3)"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[T]  a  3"});

    // Tables in full in the dumps; XDEBUG gives a table or function by kind and identity only.
    log.clear();
    // The text of tostring for a table or function differs from run to run, so the script builds
    // the expected line itself.
    ASSERT_TRUE(run(R"(
        t = {a = 1, b = {c = "x"}}
        f = function() end
        XDEBUG("T", t, f)
        expected = "[T]  " .. tostring(t) .. "  " .. tostring(f)
        print_r(t, "T")
        iprint("a", nil, {k = "v"})
    )"));
    // print_r gives one log entry with line breaks inside it. iprint gives two: the values with
    // the word "table" in place of the table, then that table's dump.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               global("expected").asString(),
                               "T = \n{\n    a = 1,\n    b = \n    {\n        c = x,\n    },\n},\n",
                               "a nil table ",
                               "\n{\n    k = v,\n},\n",
                           }));
}

}  // namespace
