/*
 * Runs the glue calls that make the game world and the hero against small Lua worlds that have a
 * map manager, an entity manager, both or neither. Each case resets the script host, loads a world
 * that records what it is asked, issues newOrClearWorld and then createHero, and compares the
 * joined recording with the expected text. The order matters: createHero works on the
 * GameWorld.Instance left by the first call, and the recording lives in the Lua state that the
 * next reset throws away.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/script/ScriptHost.h"
#include "src/object/manager/LoginUi.h"

namespace {

using yr::Value;

// The scripts' glue (the production MainGameCalls) against small main-game worlds.
class MainGameGlueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With nullptr set, current() gives the production glue; a replacement left by another
        // test would otherwise answer the calls.
        MainGameCalls::set(nullptr);
        yr::ScriptHost::instance().reset();
    }
    void TearDown() override { yr::ScriptHost::instance().reset(); }
    static std::optional<yr::ValueList> call(const std::string& op,
                                             const yr::ValueList& args = {}) {
        return MainGameCalls::current().call(op, args);
    }
};

TEST_F(MainGameGlueTest, TheWorldAndTheHeroAreMadeOnlyThroughManagersThatExist) {
    // A world whose instance has the managers named, each recording what it is asked.
    const char* world = R"LUA(
        calls = {}
        local function rec(s) calls[#calls + 1] = s end
        local map = {loadConfig = function() rec("loadConfig") end}
        local hero = {setPT = function(_, pt) rec("setPT " .. tostring(pt.name)) end,
                      setCellXY = function(_, x, y) rec("setCellXY " .. x .. " " .. y) end}
        local entities = {createHero = function(_, id) rec("createHero " .. id); return hero end}
        GameWorld = {}
        function GameWorld.New(managers)
          local w = {clearGameWorld = function() rec("clearGameWorld") end}
          if managers.map then w.getMapManager = function() return map end end
          if managers.entities then w.getEntityManager = function() return entities end end
          GameWorld.Instance = w
        end
        function makeWorld(map, entities)
          GameWorld.Instance = nil
          local n = GameWorld.New
          GameWorld.New = function() n({map = map, entities = entities}) end
        end
    )LUA";
    struct Case {
        bool map, entities;
        std::string calls;  // what the world was asked, in order
        bool heroMade;
    };
    const Case cases[] = {
        {false, false, "", false},
        {true, false, "loadConfig", false},
        {false, true, "createHero h1 setPT Ann setCellXY 3 4", true},
        {true, true, "loadConfig createHero h1 setPT Ann setCellXY 3 4", true},
    };
    for (const auto& c : cases) {
        auto& host = yr::ScriptHost::instance();
        host.reset();
        ASSERT_TRUE(host.runString(world, "=world"));
        // makeWorld wraps GameWorld.New so that the two flags reach it whatever the glue passes.
        // It also sets Instance to nil, so the glue has to make a world and not clear one, which
        // is why no case expects clearGameWorld.
        ASSERT_TRUE(host.runString(std::string("makeWorld(") + (c.map ? "true" : "false") + ", " +
                                   (c.entities ? "true" : "false") + ")"));
        yr::LogCapture log;
        auto made = call("newOrClearWorld");
        auto hero = call(
            "createHero",
            {Value("h1"), Value(yr::Value::List{Value("name"), Value("Ann")}), Value(3), Value(4)});
        // A missing manager getter has to be tested for, not called: calling nil is a Lua error,
        // which this check would find in the log.
        EXPECT_FALSE(log.contains("LUA ERROR")) << log.joined();
        EXPECT_TRUE(made) << c.map << c.entities;
        // Making the world succeeds in all four cases, but without an entity manager createHero
        // gives an empty optional.
        EXPECT_EQ(hero.has_value(), c.heroMade) << c.map << c.entities;
        // The recording is joined inside Lua, so one string compare checks the calls, their
        // arguments and their order. An empty recording gives the "" of the first case.
        ASSERT_TRUE(
            host.runString("local t = {} for i, s in ipairs(calls) do t[i] = s end "
                           "callsText = table.concat(t, ' ')"));
        EXPECT_EQ(host.getGlobal("callsText"), Value(c.calls)) << c.map << c.entities;
    }
}

}  // namespace
