#include "platform/engine/SpriteFrameCache.h"
#include "tests/src/ui/login/ServerScreensFixture.h"

namespace {

namespace Key = Config::UserDefaultKey;

class SignServerViewTest : public ServerScreensTest {
  protected:
    // The name on the strip, "" when no server is shown.
    std::string shownName() {
        auto* item = screens::named("signServerItem");
        return item ? textUnder(item) : "";
    }
};

// The server is chosen from the newest stored recent id, else the first recommended server; a
// damaged text empties both stored lists; an unknown id shows nothing and stays stored.
TEST_F(SignServerViewTest, TheShownServerFollowsTheStoredRecentIds) {
    struct Case {
        const char* stored;
        bool emptyList;
        const char* shown;  // "" for none
        const char* storedAfter;
        bool serversCleared;
    };
    const Case cases[] = {
        {"", false, "S9", "", false},
        {"serverid=7&serverid=3&", false, "", "serverid=7&serverid=3&", false},
        {"serverid=3&", false, "S3", "serverid=3&", false},
        {"&", false, "", "", true},
        {"abc&", false, "", "", true},
        {"ids=3&", false, "", "", true},
        {"", true, "", "", false},
        {"serverid=3&", true, "", "serverid=3&", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.emptyList ? " (no servers)" : ""));
        std::vector<TestServer> s;
        if (!c.emptyList)
            s = {{3, "S3", 7003}, {5, "S5", 7005, "2", true}, {9, "S9", 7009, "2", true}};
        list(s);
        store = {{Key::Recent_Id, c.stored}, {Key::Recent_Server, "ip=127.0.0.1,port=7003&"}};
        connects.clear();
        fresh<SignServerView>("SignServerView");
        EXPECT_EQ(shownName(), c.shown);
        EXPECT_EQ(store[Key::Recent_Id], c.storedAfter);
        EXPECT_EQ(store[Key::Recent_Server], c.serversCleared ? "" : "ip=127.0.0.1,port=7003&");
        ASSERT_TRUE(screens::tap("enterGameBtn"));
        std::string id = std::string(c.shown).empty() ? "" : std::string(c.shown).substr(1);
        EXPECT_EQ(connects, id.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{"127.0.0.1:700" + id + " " + id});
    }
}

// A new server list moves the shown server to another port: enter dials the new address. A list
// without it gives a tip and no connect.
TEST_F(SignServerViewTest, EnterDialsTheCurrentAddressOfTheShownServer) {
    list({{3, "S3", 7003}, {5, "S5", 7005}});
    store[Key::Recent_Id] = "serverid=3&";
    fresh<SignServerView>("SignServerView");
    ASSERT_EQ(shownName(), "S3");
    list({{3, "S3-new", 7103}, {5, "S5", 7005}});
    reenter("SignServerView");
    ASSERT_TRUE(screens::tap("enterGameBtn"));
    EXPECT_EQ(connects, std::vector<std::string>{"127.0.0.1:7103 3"});
    EXPECT_EQ(shownName(), "S3-new");

    list({{5, "S5", 7005}});
    reenter("SignServerView");
    connects.clear();
    ASSERT_TRUE(screens::tap("enterGameBtn"));
    EXPECT_TRUE(connects.empty());
    EXPECT_EQ(tipTexts(), std::vector<std::string>{std::string(Config::LoginWords[348])});
}

// The state read as a number picks the picture and decides the login alike: maintenance (-1, 1)
// gives the maintenance tip (no notice list here) and no connect.
TEST_F(SignServerViewTest, StatePictureAndEnterFollowOneRule) {
    struct Case {
        const char* state;
        const char* picture;
        bool connects;
    };
    const Case cases[] = {
        {"-1", "ui_font_weihu.png", false},    {"1", "ui_font_weihu.png", false},
        {"2", "ui_font_lianghao.png", true},   {"5", "ui_font_huobao.png", true},
        {"\"1\"", "ui_font_huobao.png", true}, {"\"2\"", "ui_font_huobao.png", true},
        {"null", "ui_font_huobao.png", true},
    };
    const std::string maintenance(Config::LoginWords[Config::kWordServerMaintenance]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ui->clearSystemTips();
        list({{3, "S3", 7003, c.state, true}});
        store = {};
        connects.clear();
        fresh<SignServerView>("SignServerView");
        auto* pic = dynamic_cast<yr::Sprite*>(screens::named("serverState"));
        ASSERT_TRUE(pic);
        EXPECT_TRUE(pic->isFrameDisplayed(
            yr::SpriteFrameCache::getInstance().getSpriteFrameByName(c.picture)));
        ASSERT_TRUE(screens::tap("enterGameBtn"));
        EXPECT_EQ(connects.size(), c.connects ? 1u : 0u);
        EXPECT_EQ(tipTexts(),
                  c.connects ? std::vector<std::string>{} : std::vector<std::string>{maintenance});
    }
}

TEST_F(SignServerViewTest, TheStripOpensTheFullListAndTheShotIsNotBlank) {
    list(numberedServers(12, {4}));
    fresh<SignServerView>("SignServerView");
    EXPECT_GT(screens::shoot("SignServerView"), 4);
    ASSERT_TRUE(screens::tap("changeServerBtn"));
    EXPECT_TRUE(ui->isShowing("AllServerView"));
    EXPECT_FALSE(ui->isShowing("SignServerView"));
}

}  // namespace
