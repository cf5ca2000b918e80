#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "src/common/GameError.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/gameevent/GameEventHandler.h"

namespace {

class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { GlobalEventSystem = std::make_unique<EventSystem>(); }
    void TearDown() override { GlobalEventSystem.reset(); }
    EventSystem& es() { return *GlobalEventSystem; }
};

TEST_F(EventSystemTest, FiresBoundFunctionsWithArgumentsInBindOrder) {
    std::vector<std::string> calls;
    es().Bind("E", [&](const yr::ValueList& a) { calls.push_back("1:" + a.at(0).toString()); });
    es().Bind("E", [&](const yr::ValueList& a) { calls.push_back("2:" + a.at(1).toString()); });
    es().Bind("Other", [&](const yr::ValueList&) { calls.push_back("other"); });
    es().Fire("E", {true, 10});
    EXPECT_EQ(calls, (std::vector<std::string>{"1:true", "2:10"}));
}

TEST_F(EventSystemTest, HandlesCountUpAndUnbindNeedsTheGenuineHandle) {
    int calls = 0;
    auto fn = [&](const yr::ValueList&) { ++calls; };
    auto h1 = es().Bind("E", fn);
    ASSERT_TRUE(h1);
    EXPECT_EQ(h1->event_name, "E");
    EXPECT_EQ(h1->bind_id, 1);
    es().UnBind(h1);
    auto h2 = es().Bind("E", fn);
    EXPECT_EQ(h2->bind_id, 2);  // ids are never given twice

    es().UnBind(EventHandle("E", 2));  // same name and id, but no mark
    auto hOther = es().Bind("F", fn);
    es().UnBind(EventHandle(*hOther));  // a copy of F's handle keeps its mark, but names F
    es().Fire("E");
    EXPECT_EQ(calls, 1);

    es().UnBind(h2);
    es().UnBind(h2);  // a second unbind changes nothing
    es().Fire("E");
    EXPECT_EQ(calls, 1);
}

// "" is a name, not a missing one: what binds to it unbinds from it.
TEST_F(EventSystemTest, TheEmptyNameBindsAndUnbinds) {
    yr::LogCapture log;
    int calls = 0;
    auto h = es().Bind("", [&](const yr::ValueList&) { ++calls; });
    ASSERT_TRUE(h);
    es().Fire("");
    es().UnBind(h);
    es().Fire("");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(es().boundCount(""), 0u);
    EXPECT_FALSE(log.contains("Try to unbind a nil event_name"));
}

TEST_F(EventSystemTest, MissingNamesAndHandles) {
    yr::LogCapture log;
    int calls = 0;
    EXPECT_FALSE(es().Bind(std::nullopt, [&](const yr::ValueList&) { ++calls; }));
    EXPECT_TRUE(log.contains("Try to bind to a nil event_name"));
    es().UnBind(std::nullopt);
    EXPECT_TRUE(log.contains("Try to unbind a nil event_name"));
    es().Bind("E", EventFunc());  // an empty function is passed over
    es().Fire("E");
    es().Fire("NeverBound");
    try {
        es().Fire(std::nullopt);
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Try to call EventSystem:Fire() with a nil event_name");
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(EventSystemTest, FireDuringFire) {
    std::vector<std::string> calls;
    std::optional<EventHandle> second;
    es().Bind("E", [&](const yr::ValueList&) {
        calls.push_back("first");
        es().UnBind(second);  // not yet called: skipped in this firing
        es().Bind("E", [&](const yr::ValueList&) { calls.push_back("late"); });
        es().Fire("Inner");  // completes inside this call
    });
    second = es().Bind("E", [&](const yr::ValueList&) { calls.push_back("second"); });
    es().Bind("Inner", [&](const yr::ValueList&) { calls.push_back("inner"); });
    es().Fire("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner"}));  // "late" waits
    calls.clear();
    es().Fire("Inner");
    EXPECT_EQ(calls, (std::vector<std::string>{"inner"}));
}

TEST_F(EventSystemTest, SelfUnbindAndErrorsEndTheFiring) {
    std::vector<int> calls;
    std::optional<EventHandle> self;
    self = es().Bind("E", [&](const yr::ValueList&) {
        calls.push_back(1);
        es().UnBind(self);
        throw GameError("boom");
    });
    es().Bind("E", [&](const yr::ValueList&) { calls.push_back(2); });
    EXPECT_THROW(es().Fire("E"), GameError);
    EXPECT_EQ(calls, std::vector<int>{1});
    es().Fire("E");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(EventSystemTest, HandlerBaseUsesTheCurrentGlobalSystem) {
    GameEventHandler h;
    int calls = 0;
    h.Bind("E", [&](const yr::ValueList&) { ++calls; });
    GlobalEventSystem = std::make_unique<EventSystem>();
    h.Fire("E");
    EXPECT_EQ(calls, 0);
}

TEST(GameEventTest, TableHoldsTheLoginNamesAndGrowsWithTheMainGame) {
    GameEvent::reset();
    EXPECT_EQ(GameEvent::loginNames().size(), 33u);
    for (const auto& n : GameEvent::loginNames()) EXPECT_EQ(GameEvent::lookup(n), n);
    EXPECT_EQ(GameEvent::lookup("EventReconnect"), "EventReconnect");
    EXPECT_FALSE(GameEvent::lookup("EVENT_MAIN_UI"));
    EXPECT_FALSE(GameEvent::lookup("eventreconnect"));
    GameEvent::add("EVENT_MAIN_UI");
    EXPECT_EQ(GameEvent::lookup("EVENT_MAIN_UI"), "EVENT_MAIN_UI");
    GameEvent::reset();
    EXPECT_FALSE(GameEvent::lookup("EVENT_MAIN_UI"));
}

}  // namespace
