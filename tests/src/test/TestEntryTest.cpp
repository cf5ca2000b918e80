/*
 * Follows TestEntry from a tap or a login message to the calls that reach the main game.
 * RecordingGame collects those calls, and SetUp binds event handlers that push their lines into
 * the same list, so one comparison checks calls and events in their common order. Time moves when
 * a test calls advance, which lets the one-second delay of the offline login be checked to a
 * hundredth. That login builds a hero, four players and a grid of 150 more, on which the render
 * levels work.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/native/BinaryStream.h"
#include "protocol/PropertyBlock.h"
#include "protocol/Symbols.h"
#include "src/gameevent/EventSystem.h"
#include "src/test/TestData.h"
#include "src/test/TestGlue.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/test/TestToolsFixture.h"

namespace {

using yr::Value;

class TestEntryTest : public TestToolsFixture {
  protected:
    void SetUp() override {
        TestToolsFixture::SetUp();
        for (const char* e :
             {"EventHeroEnterGame", "EventHeroReady", "EVENT_MAIN_UI", "EventReviveViewShow"})
            GlobalEventSystem->Bind(e, [this, e](const yr::ValueList&) {
                game.calls.push_back(std::string("event ") + e);
            });
        entry = std::make_unique<TestEntry>();
        ui->getDialogRootNode()->addChild(entry->getRootNode());
    }
    void TearDown() override {
        entry.reset();
        TestToolsFixture::TearDown();
    }
    std::unique_ptr<TestEntry> entry;
};

// The calls of one offline login with the shipped data, in order, then the skill view's.
std::vector<std::string> offlineCalls(bool mainGameNames) {
    const std::string id = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    // "<list 104>" is the flat property list: 52 keys with a value each. The three properties of
    // heroMessage give "<list 6>" in the same way.
    std::vector<std::string> out = {
        "loadModule game.world.GameWorld",
        "loadModule login.utils.PropertyDictionary",
        "loadModule login.utils.PropertyBlockReader",
        "loadModule game.test.SkillShowManager",
        "loadModule game.test.SkillEffect",
        "loadModule game.test.TestWorld",
        "testEnsureWorld",
        "loadMap S001",
        "createHero " + id + " <list 104> 116 92",
        "centreView",
        "enterMap",
        "event EventHeroEnterGame",
        "testOfflineSettings " + id,
    };
    // EventReviveViewShow is bound in SetUp as well but is not expected here, even when its name
    // has been added.
    if (mainGameNames) {
        out.push_back("event EventHeroReady");
        out.push_back("event EVENT_MAIN_UI");
    }
    out.push_back("testRequestOfflineLists");
    const char* players[] = {"testMonster_3_player1 1 monster_23 <list 104> 104 92 1042 1.11",
                             "testMonster_3_player2 1 monster_23 <list 104> 96 92 1042 1.11",
                             "testMonster_3_player3 1 monster_23 <list 104> 104 112 1043 1.25",
                             "testMonster_3_player4 1 monster_23 <list 104> 96 112 1043 1.25"};
    for (const char* p : players) out.push_back(std::string("testCreateEntity player ") + p);
    // Ten rows (j) of 15 players (i). The id joins j and i without a separator: row 1 has 11 to
    // 115, row 10 has 101 to 1015, and no two ids are equal. Positions step by 4: 11 stands at
    // 120,98 and 1015 at 176,134.
    for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 15; ++i) {
            std::string gid = "testMonster_3_" + std::to_string(j) + std::to_string(i);
            out.push_back("testCreateEntity player " + gid + " 1 monster_23 <list 104> " +
                          std::to_string(116 + 4 * i) + " " + std::to_string(92 + 2 + 4 * j) +
                          " 1030 1");
            out.push_back("testApplyMofadun " + gid);
        }
    // The skill view: its data, the skill list, the hero (none here) for the tabs and the monsters.
    for (const char* c :
         {"loadModule game.test.TestWorld", "testSkillRows", "testHeroState", "testHeroState"})
        out.push_back(c);
    return out;
}

TEST_F(TestEntryTest, TwoTapsHalfASecondApartGiveOneOfflineLoginAtOneSecondAndALaterTapIsIgnored) {
    yr::LogCapture log;
    ASSERT_TRUE(screens::tap("testEntryOffline"));
    advance(0.5);
    ASSERT_TRUE(screens::tap("testEntryOffline"));
    // This brings the clock to 0.99 s after the first tap. The second tap neither restarts the
    // delay, which would move the login to 1.5 s, nor adds another login.
    advance(0.49);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_TRUE(ui->getLoadingHUD() != nullptr);
    advance(0.01);
    EXPECT_EQ(game.calls, offlineCalls(false));

    size_t before = game.calls.size();
    entry->skillView.reset();  // it covers the screen
    advance(10);               // and so does the spinner until its time-out
    ASSERT_TRUE(screens::tap("testEntryOffline"));
    advance(2);
    EXPECT_EQ(game.calls.size(), before);
    EXPECT_TRUE(log.contains("the offline login has run already; tap ignored"));
}

TEST_F(TestEntryTest, TheMainGameEventsFireOnlyOnceTheMainGameAddedTheirNames) {
    GameEvent::add("EventHeroReady");
    GameEvent::add("EVENT_MAIN_UI");
    GameEvent::add("EventReviveViewShow");
    entry->offlineLogin();
    entry->createSkillTestView();
    EXPECT_EQ(game.calls, offlineCalls(true));
}

TEST_F(TestEntryTest, RenderLevelsShowTheFirstPlayersOfTheGridInWalkOrder) {
    entry->offlineLogin();
    ASSERT_EQ(entry->userTable.size(), 150u);
    struct Case {
        const char* level;
        int shown;
        int titlesOn, titlesOff;  // title calls
        const char* firstHidden;  // the first grid player hidden, "" for none
    };
    // A row is 15 players, so level 2 with 120 shown ends after row 8 and hides from 91 on; level
    // 3 with 90 ends after row 6 and hides from 71 on. Level 3 turns off the titles of all 150,
    // also of those still shown. Level 4 hides the whole grid and makes no title call.
    const Case cases[] = {
        {"1", 150, 150, 0, ""},
        {"2", 120, 120, 0, "testMonster_3_91"},
        {"3", 90, 0, 150, "testMonster_3_71"},
        {"4", 0, 0, 0, "testMonster_3_11"},
    };
    for (const auto& c : cases) {
        game.calls.clear();
        entry->setRenderLevel(c.level);
        auto shown = game.named("testSetEntityShown");
        ASSERT_EQ(shown.size(), 150u) << c.level;
        int on = 0;
        std::string firstHidden;
        for (const auto& s : shown) {
            bool isOn = s.ends_with(" true");
            on += isOn;
            // "testSetEntityShown " is 19 characters, so the position of the last space less 19 is
            // the length of the id: for "testSetEntityShown testMonster_3_91 false" it is 35 - 19
            // = 16.
            if (!isOn && firstHidden.empty())
                firstHidden =
                    s.substr(std::string("testSetEntityShown ").size(), s.rfind(' ') - 19);
        }
        EXPECT_EQ(on, c.shown) << c.level;
        EXPECT_EQ(firstHidden, c.firstHidden) << c.level;
        int titlesOn = 0, titlesOff = 0;
        for (const auto& t : game.named("testSetEntityTitleShown"))
            (t.ends_with(" true") ? titlesOn : titlesOff)++;
        EXPECT_EQ(titlesOn, c.titlesOn) << c.level;
        EXPECT_EQ(titlesOff, c.titlesOff) << c.level;
    }
    game.calls.clear();
    entry->setRenderLevel("5");
    EXPECT_TRUE(game.calls.empty());
}

BinaryWriter heroMessage() {
    BinaryWriter w(1);
    w.WriteString("hero-9");
    w.WriteShort(3);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(protocol::writePropertyBlock(
        w, {{uint16_t(protocol::symbolIdOf("positionX")), int64_t(7)},
            {uint16_t(protocol::symbolIdOf("positionY")), int64_t(8)},
            {uint16_t(protocol::symbolIdOf("sceneRefId")), std::string("S001")}}));
    return w;
}

TEST_F(TestEntryTest, NoMapLoginEntersWithAWholeMessageAndDropsAShortOneWithALogLine) {
    auto whole = heroMessage();
    {
        iBinaryReader r(1, whole.body());
        entry->noMapLogin(r);
    }
    GameEvent::add("EventHeroReady");
    // The cell 7 8 comes from positionX and positionY of the block. Unlike the offline login, this
    // one loads no map.
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"createHero hero-9 <list 6> 7 8", "enterMap",
                                        "event EventHeroEnterGame", "testRequestQuestList"}));
    // Cut anywhere inside the id, the length or the block: nothing happens.
    for (size_t cut : {size_t(0), size_t(3), size_t(8), size_t(9), whole.body().size() - 1}) {
        game.calls.clear();
        yr::LogCapture log;
        // Keeps the first cut bytes. The last cut lacks a single byte, so a nearly whole message
        // is dropped just like an empty one.
        std::vector<uint8_t> body(whole.body().begin(), whole.body().begin() + long(cut));
        iBinaryReader r(1, body);
        entry->noMapLogin(r);
        EXPECT_TRUE(game.calls.empty()) << cut;
        EXPECT_TRUE(log.contains("noMapLogin message dropped")) << cut;
    }
}

TEST_F(TestEntryTest, DeletingTheEntryWhileTheOfflineLoginWaitsCancelsIt) {
    ASSERT_TRUE(screens::tap("testEntryOffline"));
    entry.reset();
    // Goes past the one second at which the login would have run; a timer left behind would reach
    // a deleted entry.
    advance(2);
    EXPECT_TRUE(game.calls.empty());
}

}  // namespace
