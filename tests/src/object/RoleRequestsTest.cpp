/*
 * Checks the bytes of the role and account requests, the client information collected for a hero,
 * and the role list of the login screen. The message tests compare each body with bytes put
 * together by text and cat, which pins the order and width of the fields. The client info tests
 * replace the shared YRGameConfig data in SetUp and put it back in TearDown, because
 * collectClientInfo depends on the platform and channel code set there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "src/actionEvent/ActionEvents.h"
#include "src/object/manager/LoginHeroList.h"
#include "src/object/manager/RoleRequests.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives a string its form in a message: a two-byte length, high byte first, then the raw bytes.
// "ab" becomes 00 02 61 62. The length counts bytes, not characters, so the two Chinese characters
// used below have length 6 in UTF-8.
Bytes text(const std::string& s) {
    Bytes b;
    b.reserve(2 + s.size());
    b.push_back(static_cast<uint8_t>(s.size() >> 8));
    b.push_back(static_cast<uint8_t>(s.size()));
    for (char c : s) b.push_back(static_cast<uint8_t>(c));
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Numbers go high byte first: 960 is 03 C0 and 640 is 02 80 in two bytes, 7 is 00 00 00 07 in
// four, and -1 is four FF bytes. In the create message the first argument, 2, is written second.
TEST(RoleRequests, MessagesAreWrittenFieldByFieldInOrder) {
    struct Case {
        const char* what;
        std::optional<BinaryWriter> w;
        uint16_t id;
        Bytes body;
    } cases[] = {
        {"create: gender before profession", RoleRequests::writeCharactoCreate(2, 1, "ab"),
         ActionEvents::C2G_Charactor_Reg, cat({{0x01, 0x02}, text("ab")})},
        {"login: id text, width, height", RoleRequests::writeCharactorLogin("r1", 960, 640),
         ActionEvents::C2G_Charactor_Login, cat({text("r1"), {0x03, 0xC0, 0x02, 0x80}})},
        {"login: a number id goes as its text", RoleRequests::writeCharactorLogin(1234, 1, 2),
         ActionEvents::C2G_Charactor_Login, cat({text("1234"), {0, 1, 0, 2}})},
        {"delete", RoleRequests::writeCharactoRemoveRole("r9"), ActionEvents::C2G_Character_Delete,
         text("r9")},
        {"role list", RoleRequests::writeCharactorGet(), ActionEvents::C2G_Charactor_Get, {}},
        {"user auth",
         RoleRequests::writeUserAuth({"idt", "张三", 0x0102030405060708LL, "sg", "dev", 7, -1}),
         ActionEvents::C2G_User_Auth,
         cat({text("idt"), text("张三"), {1, 2, 3, 4, 5, 6, 7, 8}, text("sg"), text("dev"),
              {0, 0, 0, 7}, {0xFF, 0xFF, 0xFF, 0xFF}})},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.w) << c.what;
        EXPECT_EQ(c.w->messageId(), c.id) << c.what;
        EXPECT_EQ(c.w->body(), c.body) << c.what;
    }
}

// The platform takes four bytes, while width and height take two each: 1920 is 07 80 and 1080 is
// 04 38. The empty seventh field still takes its two length bytes, so the fields after it keep
// their places.
TEST(RoleRequests, ClientInfoHasTwelveFieldsInOrder) {
    ClientInfo i{"12", "app", 2, "1.0.0.0", "ch", "uu", "", "model", "wifi", 1920, 1080, "u7"};
    auto w = RoleRequests::writeCharacterMiscInfo(i);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->body(), cat({text("12"), text("app"), {0, 0, 0, 2}, text("1.0.0.0"), text("ch"),
                              text("uu"), text(""), text("model"), text("wifi"),
                              {0x07, 0x80, 0x04, 0x38}, text("u7")}));
}

TEST(RoleRequests, OverlongNameIsRefusedWholeAndNothingIsSent) {
    int sent = 0;
    // The comma operator counts the message first and then reports it as sent.
    RoleRequests r([&](const BinaryWriter&) { return ++sent, true; });
    yr::LogCapture log;
    // 65535 is the longest text that a two-byte length can state. One byte more fails the request
    // before the sender is called, and the log names the message.
    EXPECT_FALSE(r.requestCharactoCreate(1, 1, std::string(65536, 'a')));
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(log.contains("C2G_Charactor_Reg not sent"));
    EXPECT_TRUE(r.requestCharactoCreate(1, 1, std::string(65535, 'a')));
    EXPECT_EQ(sent, 1);
}

class ClientInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from using, and removing,
        // the same directory.
        dir = std::filesystem::temp_directory_path() / ("clientinfo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        saved = YRGameConfig::getInstance()->data();
        GameConfigData d;
        d.platform = "android";
        d.appKey = "app";
        d.qdCode1 = "3";
        d.dataDir = dir.string();
        YRGameConfig::getInstance()->setData(d);
    }
    void TearDown() override {
        YRGameConfig::getInstance()->setData(saved);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    GameConfigData saved;
};

// Two separate conditions, each of which alone gives an empty optional: no hero, and then, with
// the hero there, the win32 platform.
TEST_F(ClientInfoTest, NothingWithoutHeroOrOnTheDesktop) {
    ClientInfoSources src;
    EXPECT_FALSE(collectClientInfo(src));
    src.heroExists = true;
    GameConfigData d = YRGameConfig::getInstance()->data();
    d.platform = "win32";
    YRGameConfig::getInstance()->setData(d);
    EXPECT_FALSE(collectClientInfo(src));
}

TEST_F(ClientInfoTest, MissingChannelTableGivesAnEmptyChannelId) {
    ClientInfoSources src;
    src.heroExists = true;
    src.serverId = "12";
    yr::LogCapture log;
    // No channelId function is set yet, so the information is still made, with an empty channel id
    // and a log line. Once set, the function gets qdCode1 and the platform, so "3" and "android"
    // give "3-android". Likewise openId is empty until userId is set, and then 77 goes out as the
    // text "77".
    auto info = collectClientInfo(src);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channelId, "");
    EXPECT_EQ(info->platform, 2);
    EXPECT_EQ(info->openId, "");
    EXPECT_TRUE(log.contains("no channel id"));
    src.channelId = [](const std::string& qd, const std::string& platform) {
        return std::optional<std::string>(qd + "-" + platform);
    };
    src.userId = 77;
    info = collectClientInfo(src);
    EXPECT_EQ(info->channelId, "3-android");
    EXPECT_EQ(info->openId, "77");
}

std::shared_ptr<LoginRoleObject> role(const yr::Value& id, const yr::Value& name) {
    auto r = std::make_shared<LoginRoleObject>();
    r->setCharacterId(id);
    r->setName(name);
    return r;
}

// Positions count from 1, and a removal leaves a hole where later roles do not move up, so a
// position still means the same role afterwards. Position 0, a position past the end and a
// position given as text all find nothing.
TEST(LoginHeroList, PositionsStayWhenARoleIsRemoved) {
    LoginHeroList l;
    l.setLoginHeroList(role("a", "A"));
    l.setLoginHeroList(role("b", "B"));
    l.setLoginHeroList(role("c", "B"));
    // Two roles are named "B"; the lookup gives the one added first.
    EXPECT_EQ(l.getLoginHeroObjByName("B")->getCharacterId(), yr::Value("b"));
    l.removeLoginHero("a");
    EXPECT_EQ(l.getLoginHeroObj(1), nullptr);
    EXPECT_EQ(l.getLoginHeroObj(2)->getCharacterId(), yr::Value("b"));
    EXPECT_EQ(l.getLoginHeroObj(3)->getCharacterId(), yr::Value("c"));
    EXPECT_EQ(l.getLoginHeroObj(4), nullptr);
    EXPECT_EQ(l.getLoginHeroObj(0), nullptr);
    EXPECT_EQ(l.getLoginHeroObj("2"), nullptr);
    l.removeLoginHero(1);  // a number never equals a text id
    // Still three, because the emptied first slot counts towards the size.
    EXPECT_EQ(l.getLoginHeroList().size(), 3u);
    l.removeLoginHeroList();
    EXPECT_TRUE(l.getLoginHeroList().empty());
}

}  // namespace
