// The login devserver, driven as a child process over its HTTP and TCP sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "DevServerHarness.h"
#include "platform/native/YRGameConfig.h"
#include "protocol/MessageIds.h"
#include "protocol/PropertyBlock.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using protocol::ActionEvents;

namespace {

// Drives a real login-devserver child over HTTP and the game's TCP port and checks its answers
// from the client's side. The usual path starts at the bridge, whose JSON grant is turned into the
// first game message; role requests are accepted on that connection after it. The fixture's
// helpers write the requests in wire order and decode replies into plain values, so a test
// compares ids, codes and names. State files, served files and configs live in a scratch folder
// that a server is pointed at by flags. Error codes are written as unsigned hex and converted to
// the signed 32-bit value that the reader returns.
constexpr int32_t code(uint32_t c) { return static_cast<int32_t>(c); }

// Gives a test its own scratch folder and the helpers that speak the bridge and game protocols.
// The helpers are static and hold no state, so one test can run several servers and connections
// side by side.
class DevServerTest : public ::testing::Test {
protected:
    // The process id and the test name together keep tests that run in parallel processes out of
    // each other's folders.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("devserver-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that died could have the same name; an
        // old state.json there would give the server roles the test never made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after the test body has ended, when its local DevServerProcess objects have already
    // stopped their children, so no server still writes into the folder.
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Account-path bridge authentication; the decoded reply.
    static json bridge(const e2e::DevServerProcess& s, const std::string& account,
                       const std::string& sign = "DEVS", int serverId = 1) {
        // The account goes into the URL as it is, both as uid and as userName, so a name with
        // spaces or non-ASCII text must be passed percent-encoded. The sign and server id can be
        // replaced to provoke refusals.
        auto r = e2e::http(s.url("/bridge/auth?uid=" + account + "&userName=" + account +
                                 "&sign=" + sign + "&tstamp=0&gameKey=yrlogin&serverId=" +
                                 std::to_string(serverId)),
                           true);
        // A request that fails outright leaves status 0 and an empty body; the check records that,
        // and the parse below then throws, which ends the test.
        EXPECT_EQ(r.status, 200);
        return json::parse(r.body);
    }

    // Turns a bridge reply into the authentication message. The order of the writes is the wire
    // layout, so it must stay in step with the server's reads. A key missing from the reply is
    // sent as an empty string or zero instead of throwing here, which leaves the refusal to the
    // server.
    static BinaryWriter userAuth(const json& b) {
        BinaryWriter w(ActionEvents::C2G_User_Auth);
        w.WriteString(b.value("identityId", ""));
        w.WriteString(b.value("userName", ""));
        // The type of the default decides the type read: a plain 0 would read the stamp as int and
        // cut a value beyond 32 bits, and the grant would no longer match.
        w.WriteLLong(b.value("tstamp", int64_t(0)));
        w.WriteString(b.value("sign", ""));
        w.WriteString("device-1");
        w.WriteInt(1001);
        w.WriteInt(1);
        return w;
    }

    // Reads a G2C_Result: (request id, errCode).
    static std::pair<int, int32_t> resultOf(std::optional<iBinaryReader> r) {
        // The id -1 lies outside the 0 to 65535 of a real request id, and code 0 is a value no
        // test here expects, so a missing reply or another message fails a comparison of the pair
        // as well as one of the code alone.
        if (!r || r->messageId() != ActionEvents::G2C_Result) return {-1, 0};
        // The cast keeps ids above 32767 positive, so that they compare equal to the message
        // constants.
        int id = static_cast<uint16_t>(r->ReadShort());
        return {id, r->ReadInt()};
    }

    // Gender goes on the wire before profession, the reverse of the parameter order: create(2, 1,
    // name) writes 1, then 2. Swapping the two writes would still give valid roles for many
    // inputs, but with the values exchanged.
    static BinaryWriter create(int profession, int gender, const std::string& name) {
        BinaryWriter w(ActionEvents::C2G_Charactor_Reg);
        w.WriteChar(gender);
        w.WriteChar(profession);
        w.WriteString(name);
        return w;
    }

    // One entry of the role list, with its fields declared in the order they arrive.
    struct ListedRole {
        std::string id, name;
        int level, gender, profession;
    };
    // Asks for the connection's role list and decodes it. With no reply it records a failure and
    // returns an empty list, so a caller that expects an empty list still fails.
    static std::vector<ListedRole> roleList(e2e::GameClient& c) {
        auto r = c.call(BinaryWriter(ActionEvents::C2G_Charactor_Get));
        EXPECT_TRUE(r && r->messageId() == ActionEvents::G2C_Charactor_Get);
        std::vector<ListedRole> out;
        if (!r) return out;
        int n = r->ReadChar();
        for (int i = 0; i < n; ++i) {
            ListedRole l;
            l.id = r->ReadString();
            l.name = r->ReadString();
            l.level = r->ReadShort();
            l.gender = r->ReadChar();
            l.profession = r->ReadChar();
            out.push_back(l);
        }
        // The two checks pin the layout from both sides: a message that is too short fails a read,
        // and one that is too long leaves bytes over.
        EXPECT_FALSE(r->failed());
        EXPECT_EQ(r->remaining(), 0u);
        return out;
    }

    // What the server sends when a role enters. The property values are variants, and std::get
    // throws on another alternative, so reading one checks its wire type as well as its value. The
    // flag stays -1 until it is read, apart from the 0 and 1 that the tests expect.
    struct EnteredRole {
        std::string id;
        std::map<std::string, protocol::BlockValue> props;
        int newFlag = -1;
    };
    // Gives nothing for any other message, a G2C_Result refusal included, so testing the returned
    // optional tells an accepted role from a refused one.
    static std::optional<EnteredRole> entered(std::optional<iBinaryReader> r) {
        if (!r || r->messageId() != ActionEvents::G2C_Charactor_Login) return std::nullopt;
        EnteredRole e;
        e.id = r->ReadString();
        size_t length = static_cast<uint16_t>(r->ReadShort());
        // Taken after the length field and before the block, so that the difference afterwards is
        // the number of bytes the block used.
        size_t before = r->remaining();
        auto status = protocol::readPropertyBlock(*r, protocol::sharedWireType,
                                                  [&](int id, protocol::BlockValue v) {
            // The block carries numeric symbol ids; storing the values under their key names lets
            // the tests ask for "level" or "gender".
            e.props[std::string(protocol::propertyKeyBySymbolId(id)->key)] = std::move(v);
        });
        EXPECT_EQ(status.status, protocol::BlockStatus::Ok);
        EXPECT_EQ(before - r->remaining(), length) << "the length field measures the block";
        e.newFlag = r->ReadShort();
        EXPECT_FALSE(r->failed());
        EXPECT_EQ(r->remaining(), 0u);
        return e;
    }

    // Set by SetUp before the test body runs, and the base of what path() returns.
    fs::path dir;
};

TEST_F(DevServerTest, WritesAClientConfigWhoseLoginSettingUrlGivesTheServerList) {
    // The file holds 65 bytes, the key and a line end, while the config must give back the 64
    // characters alone.
    std::ofstream(path("key.public")) << std::string(64, 'a') << "\n";
    e2e::DevServerProcess server({"--client-config", path("c.json"), "--client-data-dir",
                                  path("data"), "--client-package-key", path("key.public")});
    // The config object is shared by the whole process, so what is loaded here stays visible to
    // later code until it is replaced.
    auto* cfg = YRGameConfig::getInstance();
    ASSERT_EQ(cfg->loadFile(path("c.json")), std::nullopt);
    EXPECT_EQ(cfg->getPlatform(), "win32");
    EXPECT_EQ(cfg->getDataDir(), path("data"));
    EXPECT_EQ(cfg->getAccountSign(), "DEVS");
    EXPECT_EQ(cfg->getPackagePublicKey(), std::string(64, 'a'));

    auto r = e2e::http(cfg->getLoginSettingUrl());
    ASSERT_EQ(r.status, 200);
    json list = json::parse(r.body);
    ASSERT_TRUE(list["serversList"].is_array());
    ASSERT_EQ(list["serversList"].size(), 3u);
    // The three listed servers share one address and game port; a client tells them apart by the
    // other fields.
    for (auto& s : list["serversList"]) {
        EXPECT_EQ(s["ip"], "127.0.0.1");
        EXPECT_EQ(s["port"], server.tcpPort());
        for (const char* k : {"id", "name", "state", "orders", "clientVer", "currentResourceVer",
                              "currentMainVer"})
            EXPECT_TRUE(s.contains(k)) << k;
    }
    // What the client's version-data check requires.
    auto& res = list["resVer"];
    for (const char* k : {"baseUrl", "extendUrl", "version"}) EXPECT_TRUE(res[k].is_string()) << k;
    EXPECT_TRUE(res["pvr"]["baseMD5"].is_string());
    EXPECT_TRUE(res["pvr"]["extendMD5"].is_string());
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the URL begins with this server's address, port included.
    for (const char* k : {"gameNoticeUrl", "gameNoticeListUrl", "servicesUrl"})
        EXPECT_EQ(list[k].get<std::string>().rfind(server.url("/"), 0), 0u) << k;
    // The bridge address of the config answers too.
    EXPECT_EQ(cfg->getBridgeUrl(), server.url("/bridge/auth"));
    // Empties the shared config, so that a later test in this process does not find the addresses
    // of a server that has stopped.
    cfg->setData({});
}

TEST_F(DevServerTest, ScriptedLoginCreatesListsEntersAndDeletesRoles) {
    // The folder is new, so the state file does not exist yet and the server starts with no
    // accounts.
    e2e::DevServerProcess server({"--state", path("state.json")});
    json b = bridge(server, "alice");
    ASSERT_EQ(b["code"], 0);
    EXPECT_EQ(b["serverId"], 1);
    EXPECT_EQ(b["userName"], "alice");

    e2e::GameClient game(server.tcpPort());
    // Nothing is answered before the user authentication.
    EXPECT_EQ(resultOf(game.call(BinaryWriter(ActionEvents::C2G_Charactor_Get))),
              std::make_pair(int(ActionEvents::C2G_Charactor_Get), code(0x80000000)));
    // Code 1 means accepted. It comes on the connection that was just refused, so an early request
    // does not cost the client its connection.
    EXPECT_EQ(resultOf(game.call(userAuth(b))),
              std::make_pair(int(ActionEvents::C2G_User_Auth), 1));
    EXPECT_TRUE(roleList(game).empty());

    // Names and choices the server refuses.
    struct Refusal {
        // The length cases fit a width of 4 to 8 in which a Chinese character counts two: "勇" is 2
        // and "abc" 3, too short; five Chinese characters make 10 and "abcdefghi" 9, too long.
        // "勇者" at 4 and "Lancelot" at 8 are accepted below. The last case has bytes that are not
        // valid UTF-8 and is refused like a forbidden character.
        int profession, gender;
        std::string name;
        // Unsigned, because a literal such as 0x80000004 does not fit int32_t and would be a
        // narrowing error in the braces.
        uint32_t code;
    } refusals[] = {
        {1, 1, "勇", 0x80000004},          {1, 1, "abc", 0x80000004},
        {1, 1, "勇者无敌天", 0x80000005},  {1, 1, "abcdefghi", 0x80000005},
        {1, 1, "ab c", 0x8000000C},        {1, 1, "abc!", 0x8000000C},
        {4, 1, "勇者", 0x80000009},        {1, 3, "勇者", 0x80000009},
        {1, 1, std::string("ab\xff\xfe"), 0x8000000C},
    };
    // These attempts share alice's connection, and her list later holds exactly the two roles
    // created after them, so a refusal must not leave a role behind.
    for (auto& f : refusals)
        EXPECT_EQ(resultOf(game.call(create(f.profession, f.gender, f.name))),
                  std::make_pair(int(ActionEvents::C2G_Charactor_Reg), code(f.code)))
            << f.name;

    // A created role enters at once, marked new, with its property block.
    auto hero = entered(game.call(create(2, 1, "勇者")));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->newFlag, 1);
    EXPECT_EQ(std::get<std::string>(hero->props["name"]), "勇者");
    EXPECT_EQ(std::get<int64_t>(hero->props["professionId"]), 2);
    EXPECT_EQ(std::get<int64_t>(hero->props["gender"]), 1);
    EXPECT_EQ(std::get<int64_t>(hero->props["level"]), 1);
    EXPECT_EQ(std::get<std::string>(hero->props["sceneRefId"]), "S001");
    // The birthday is an unsigned 64-bit value, unlike the signed numbers above, and std::get has
    // to name that exact type.
    EXPECT_GT(std::get<uint64_t>(hero->props["birthday"]), 0u);
    ASSERT_TRUE(entered(game.call(create(3, 2, "Lancelot"))));

    // Another account meets the taken name.
    json b2 = bridge(server, "bob");
    // Opened while alice's connection stays up, so the two accounts are served at the same time
    // and a role request has to be judged by the connection it came on.
    e2e::GameClient other(server.tcpPort());
    ASSERT_EQ(resultOf(other.call(userAuth(b2))).second, 1);
    EXPECT_EQ(resultOf(other.call(create(1, 1, "勇者"))),
              std::make_pair(int(ActionEvents::C2G_Charactor_Reg), code(0x80000006)));
    EXPECT_TRUE(roleList(other).empty()) << "accounts keep their roles apart";

    // The list comes in order of creation, and the steps below rely on it: roles[0] is the one
    // deleted, roles[1] the one entered and kept.
    auto roles = roleList(game);
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles[0].name, "勇者");
    EXPECT_EQ(roles[0].profession, 2);
    EXPECT_EQ(roles[1].name, "Lancelot");
    EXPECT_EQ(roles[1].gender, 2);

    // Entering an existing role: not new. Someone else's role or an unknown id: not found.
    BinaryWriter enter(ActionEvents::C2G_Charactor_Login);
    enter.WriteString(roles[1].id);
    enter.WriteShort(960);
    enter.WriteShort(640);
    auto again = entered(game.call(enter));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, roles[1].id);
    EXPECT_EQ(again->newFlag, 0);
    // The message is the same one that alice just entered with, so the refusal comes from the
    // account alone. The code equals that of a deleted role, and bob does not learn that the id
    // exists.
    EXPECT_EQ(resultOf(other.call(enter)),
              std::make_pair(int(ActionEvents::C2G_Charactor_Login), code(0x80000008)));

    // Delete: the reply names the role; a second delete finds nothing.
    BinaryWriter del(ActionEvents::C2G_Character_Delete);
    del.WriteString(roles[0].id);
    auto deleted = game.call(del);
    ASSERT_TRUE(deleted && deleted->messageId() == ActionEvents::G2C_Character_Delete);
    EXPECT_EQ(deleted->ReadString(), roles[0].id);
    EXPECT_EQ(resultOf(game.call(del)),
              std::make_pair(int(ActionEvents::C2G_Character_Delete), code(0x80000008)));
    ASSERT_EQ(roleList(game).size(), 1u);

    // The freed name can be taken again; three roles at most.
    ASSERT_TRUE(entered(other.call(create(1, 1, "勇者"))));
    ASSERT_TRUE(entered(other.call(create(1, 2, "Gawain"))));
    ASSERT_TRUE(entered(other.call(create(1, 1, "Percival"))));
    EXPECT_EQ(resultOf(other.call(create(1, 1, "Tristan"))).second, code(0x8000000A));

    // The store survives a restart.
    server.stop();
    json state = json::parse(std::ifstream(path("state.json")));
    EXPECT_EQ(state["accounts"]["alice"]["roles"].size(), 1u);
    EXPECT_EQ(state["accounts"]["bob"]["roles"].size(), 3u);
    e2e::DevServerProcess restarted({"--state", path("state.json")});
    e2e::GameClient back(restarted.tcpPort());
    ASSERT_EQ(resultOf(back.call(userAuth(bridge(restarted, "alice")))).second, 1);
    auto kept = roleList(back);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "Lancelot");
    // Saving must not leave temporary files beside the state file.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
}

TEST_F(DevServerTest, AStateFileWhoseCountersLagItsIdsNeverGetsAnIdTwice) {
    // A hand-edited store: its counters name ids it already holds.
    std::ofstream(path("state.json")) << R"({"nextIdentity":10001,"nextRole":100001,"accounts":{
        "alice":{"identityId":"10001","roles":[{"id":"100001","name":"Lancelot","profession":1,
                                               "gender":1,"level":3}]}}})";
    e2e::DevServerProcess server({"--state", path("state.json")});
    // Alice is already in the file and keeps 10001; bob is new and needs a fresh identity. Handing
    // out the stored counter as it stands would give him alice's.
    json alice = bridge(server, "alice"), bob = bridge(server, "bob");
    EXPECT_EQ(alice["identityId"], "10001");
    EXPECT_NE(bob["identityId"], "10001");
    e2e::GameClient game(server.tcpPort());
    ASSERT_EQ(resultOf(game.call(userAuth(alice))).second, 1);
    auto hero = entered(game.call(create(2, 1, "勇者")));
    ASSERT_TRUE(hero);
    EXPECT_NE(hero->id, "100001");
    // Deleting the new role leaves the old one.
    BinaryWriter del(ActionEvents::C2G_Character_Delete);
    // With a repeated role id, this deletion could hit Lancelot, who holds 100001. The list below
    // shows that he is still there.
    del.WriteString(hero->id);
    ASSERT_TRUE(game.call(del));
    auto roles = roleList(game);
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0].name, "Lancelot");
}

TEST_F(DevServerTest, GameServerAcceptsOnlyWhatTheBridgeGranted) {
    e2e::DevServerProcess server;
    json b = bridge(server, "alice");
    struct Case {
        // Each change touches one field of a valid grant, so a refusal shows that this field is
        // bound by the sign.
        const char* what;
        std::function<void(json&)> change;
    } cases[] = {
        {"forged sign", [](json& j) { j["sign"] = std::string(64, 'a'); }},
        {"other account", [](json& j) { j["userName"] = "mallory"; }},
        {"other identity", [](json& j) { j["identityId"] = "1"; }},
        {"other time stamp", [](json& j) { j["tstamp"] = j["tstamp"].get<int64_t>() + 1; }},
    };
    for (auto& c : cases) {
        // A fresh copy keeps the cases apart; changes made to the grant itself would pile up and
        // also spoil the reconnect check below.
        json forged = b;
        c.change(forged);
        e2e::GameClient game(server.tcpPort());
        EXPECT_EQ(resultOf(game.call(userAuth(forged))).second, code(0x80000001)) << c.what;
        // The refused connection stays open but is still unauthenticated: the list request gets
        // 0x80000000, the code for a request before login, not the 0x80000001 of a bad grant.
        EXPECT_EQ(resultOf(game.call(BinaryWriter(ActionEvents::C2G_Charactor_Get))).second,
                  code(0x80000000))
            << c.what;
    }
    // The same grant serves a reconnect.
    for (int i = 0; i < 2; ++i) {
        // A new connection for each round; a grant that was used up by its first login would fail
        // the second.
        e2e::GameClient game(server.tcpPort());
        EXPECT_EQ(resultOf(game.call(userAuth(b))).second, 1);
    }
    // A truncated message is answered as illegal data; a bad frame closes the connection.
    e2e::GameClient game(server.tcpPort());
    // Carries the first of the seven fields, in a frame that is itself well formed. The server
    // answers and keeps the connection, which the bad frame below then needs.
    BinaryWriter cut(ActionEvents::C2G_User_Auth);
    cut.WriteString("10001");
    EXPECT_EQ(resultOf(game.call(cut)).second, code(0x80000000));
    game.sendRaw({0, 0, 0, 1, 0});  // a length below the id's two bytes
    EXPECT_FALSE(game.receive());
}

TEST_F(DevServerTest, BridgeRefusesBadQueries) {
    e2e::DevServerProcess server;
    struct Case {
        // Each query departs from a valid one in one place: the sign, the game key, an unknown
        // server, no uid, no server id. The two with a missing parameter share code 1.
        std::string query;
        int code;
    } cases[] = {
        {"uid=alice&userName=alice&sign=NOPE&tstamp=0&gameKey=yrlogin&serverId=1", 3},
        {"uid=alice&userName=alice&sign=DEVS&tstamp=0&gameKey=other&serverId=1", 2},
        {"uid=alice&userName=alice&sign=DEVS&tstamp=0&gameKey=yrlogin&serverId=99", 4},
        {"userName=alice&sign=DEVS&tstamp=0&gameKey=yrlogin&serverId=1", 1},
        {"uid=alice&userName=alice&sign=DEVS&tstamp=0&gameKey=yrlogin", 1},
    };
    for (auto& c : cases) {
        auto r = e2e::http(server.url("/bridge/auth?" + c.query), true);
        // A refusal is still an HTTP success; the outcome is in the JSON code, so a client that
        // looked at the status alone would take it for a login.
        ASSERT_EQ(r.status, 200);
        json j = json::parse(r.body);
        EXPECT_EQ(j["code"], c.code) << c.query;
        EXPECT_TRUE(j["msg"].is_string()) << c.query;
        // A refusal must not carry a sign, which would otherwise be half of a usable grant.
        EXPECT_FALSE(j.contains("sign")) << c.query;
    }
    // Percent-encoded names come back encoded, as the client decodes them.
    json b = bridge(server, "%E5%BC%A0%20san");
    EXPECT_EQ(b["userName"], "%E5%BC%A0%20san");
}

TEST_F(DevServerTest, SdkLoginGivesABridgeQueryForItsAccountOnly) {
    e2e::DevServerProcess server;
    auto r = e2e::http(server.url("/sdk/login?account=dev-42&deviceId=d1&gameKey=yrlogin"));
    ASSERT_EQ(r.status, 200);
    json sdk = json::parse(r.body);
    ASSERT_EQ(sdk["code"], 0);
    EXPECT_EQ(sdk["sdkUserName"], "dev-42");
    // The SDK reply holds a ready-made query without a server id, which the client adds once the
    // player has chosen one.
    std::string query = sdk["authData"];
    auto ok = json::parse(e2e::http(server.url("/bridge/auth?" + query + "&serverId=1"), true).body);
    EXPECT_EQ(ok["code"], 0);
    EXPECT_EQ(ok["userName"], "dev-42");
    // The token is bound to its account.
    std::string stolen = query;
    // The ten characters replaced are "uid=dev-42"; the token itself stays as it was issued for
    // dev-42.
    stolen.replace(stolen.find("uid=dev-42"), 10, "uid=dev-43");
    auto refused =
        json::parse(e2e::http(server.url("/bridge/auth?" + stolen + "&serverId=1"), true).body);
    // The same code as for a wrong sign in the test above.
    EXPECT_EQ(refused["code"], 3);
}

TEST_F(DevServerTest, NoticesAndStatistics) {
    e2e::DevServerProcess server;
    auto list = json::parse(e2e::http(server.url("/notice/list?serverId=2&qdCode=1"), true).body);
    ASSERT_TRUE(list.is_array());
    int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    bool maintenance = false;
    for (auto& n : list) {
        // The notice's period has to include the present moment. Both processes run on one
        // machine, so their clocks agree.
        EXPECT_LT(n["beginTime"].get<int64_t>(), now);
        EXPECT_GT(n["endTime"].get<int64_t>(), now);
        maintenance |= n["noticeType"] == "3";
        auto c = json::parse(
            e2e::http(server.url("/notice/content?id=" + std::to_string(n["id"].get<int>())), true)
                .body);
        EXPECT_EQ(c["id"], n["id"]);
        EXPECT_FALSE(c["noticeName"].get<std::string>().empty());
        EXPECT_EQ(c["content"].get<std::string>().find(' '), std::string::npos) << "form-encoded";
    }
    EXPECT_TRUE(maintenance) << "server 2 is in maintenance and says so";
    // Server 1 is the counterpart: a maintenance notice sent for every server would pass the loop
    // above but fail here.
    auto one = json::parse(e2e::http(server.url("/notice/list?serverId=1&qdCode=1"), true).body);
    for (auto& n : one) EXPECT_NE(n["noticeType"], "3");

    // Statistics are kept as sent (Base64 "+", "/" and "=" included) and read back.
    auto s = e2e::http(server.url("/statistics?action=step&uuid=u1&step=10130&userId=dTEw+/=="),
                       true);
    EXPECT_EQ(s.status, 200);
    EXPECT_EQ(s.body, "[]") << "the install reply is read as an empty notice list";
    e2e::http(server.url("/statistics?action=install&installType=1"), true);
    auto records = json::parse(e2e::http(server.url("/statistics/records")).body);
    // Exactly the two statistics requests are recorded, in the order sent; the notice requests
    // before them are not. The calls block, so the order is fixed.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["action"], "step");
    EXPECT_EQ(records[0]["params"]["userId"], "dTEw+/==");
    EXPECT_EQ(records[0]["params"]["step"], "10130");
    EXPECT_EQ(records[1]["action"], "install");
}

TEST_F(DevServerTest, UpdateListAndPackageFiles) {
    fs::create_directories(dir / "files");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the server starts and computes its MD5.
    std::ofstream(dir / "files" / "base.vdx") << "abc";
    std::ofstream(dir / "files" / "patch_1.0.0.2_pvr.vdx") << "patch";
    std::ofstream(path("updates.json"))
        << R"([{"version":"1.0.0.1","md5":"m1","resName":"p1.vdx"},
               {"version":"1.0.0.2","md5":"m2","resName":"p2.vdx"}])";
    {
        e2e::DevServerProcess s({"--files", path("files"), "--update-list", path("updates.json")});
        auto list = json::parse(e2e::http(s.url("/loginSetting")).body);
        // The MD5 of "abc", the content written to base.vdx above.
        EXPECT_EQ(list["resVer"]["pvr"]["baseMD5"], "900150983cd24fb0d6963f7d28e17f72");
        EXPECT_EQ(list["resVer"]["pvr"]["extendMD5"], "") << "no extend package there";
        // The client puts "<serverId>/" in front of the template's first brace.
        std::string tpl = list["resourceCheckUrl"];
        auto brace = tpl.find('{');
        ASSERT_NE(brace, std::string::npos);
        auto ask = [&](const std::string& from) {
            // The template is cut at its first brace and "1/" goes in between, so what follows the
            // address part becomes "1/{resourceVer}" and so on. The replaced lengths, 13 and 8,
            // are those of the placeholders with their braces.
            std::string url = tpl.substr(0, brace) + "1/" + tpl.substr(brace);
            url.replace(url.find("{resourceVer}"), 13, from);
            url.replace(url.find("{format}"), 8, "pvr");
            return e2e::http(url);
        };
        auto all = json::parse(ask("miniVerUpdate").body);
        EXPECT_EQ(all["resUpdate"].size(), 2u);
        auto newer = json::parse(ask("1.0.0.1").body);
        ASSERT_EQ(newer["resUpdate"].size(), 1u);
        EXPECT_EQ(newer["resUpdate"][0]["resName"], "p2.vdx");
        // A client that is up to date gets a JSON null, not an empty list, unlike one that asks
        // from the lowest version.
        EXPECT_EQ(ask("1.0.0.2").body, "null");
        std::string patch = newer["resUrlPath"];
        patch.replace(patch.find("[resVer]"), 8, "1.0.0.2");
        patch.replace(patch.find("[format]"), 8, "pvr");
        auto file = e2e::http(patch + ".vdx");
        EXPECT_EQ(file.status, 200);
        EXPECT_EQ(file.body, "patch");
    }
    // From the lowest version there is always a list, maybe empty, so whole packages can come.
    e2e::DevServerProcess none;
    auto empty = json::parse(e2e::http(none.url("/resourceCheck/1/miniVerUpdate/pvr")).body);
    EXPECT_TRUE(empty["resUpdate"].is_array() && empty["resUpdate"].empty());
    EXPECT_TRUE(empty["resUrlPath"].is_string());
}

TEST_F(DevServerTest, PackageFilesAndTheirFaults) {
    fs::create_directories(dir / "files");
    std::ofstream(dir / "files" / "base.vdx") << "abcdef";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string body;
    };
    // Corruption changes one byte in the middle and keeps the length: of the six bytes "abcdef"
    // the one at index 3, 'd' (0x64), becomes 0x3e, which is '>'. A client can notice that by the
    // checksum but not by the size.
    const Case cases[] = {
        {{}, 200, "abcdef"},
        {{"--http-status", "files=503"}, 503, ""},
        {{"--corrupt-files"}, 200, std::string("abc") + char('d' ^ 0x5a) + "ef"},
        {{"--corrupt-files", "--fault-times", "1"}, 200, "abcdef"},  // the second request
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--files", path("files"), "--package-version", "0.1.7.0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        e2e::DevServerProcess s(args);
        // The case with three arguments is the one with --fault-times 1. This extra request uses
        // up its single fault, so the checked request below gets the unchanged file.
        if (c.args.size() == 3) e2e::http(s.url("/files/base.vdx"));
        auto r = e2e::http(s.url("/files/base.vdx"));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        auto list = json::parse(e2e::http(s.url("/loginSetting")).body);
        EXPECT_EQ(list["resVer"]["version"], "0.1.7.0");
        EXPECT_EQ(list["serversList"][0]["currentResourceVer"], "0.1.6.0");
        // The pvrtc4 format offers the same packages as pvr.
        EXPECT_EQ(list["resVer"]["pvrtc4"], list["resVer"]["pvr"]);
    }
}

TEST_F(DevServerTest, FaultSwitches) {
    {
        e2e::DevServerProcess s({"--http-status", "loginSetting=500", "--malformed-json",
                                 "bridge"});
        auto r = e2e::http(s.url("/loginSetting"));
        EXPECT_EQ(r.status, 500);
        EXPECT_EQ(r.body, "");
        auto b = e2e::http(s.url("/bridge/auth?uid=a&userName=a&sign=DEVS&tstamp=0&gameKey=yrlogin"
                                 "&serverId=1"),
                           true);
        EXPECT_EQ(b.status, 200);
        // With exceptions turned off, parse returns a discarded value for broken JSON, so the test
        // can ask for the failure instead of catching it.
        EXPECT_TRUE(json::parse(b.body, nullptr, false).is_discarded());
    }
    {
        e2e::DevServerProcess s({"--maintenance", "--bridge-code", "5", "--bridge-msg", "封号中"});
        auto list = json::parse(e2e::http(s.url("/loginSetting")).body);
        // Server 1 normally has no maintenance notice, as the notice test shows; the flag changes
        // both its state in the list and its notices.
        EXPECT_EQ(list["serversList"][0]["state"], 1);
        auto notices = json::parse(e2e::http(s.url("/notice/list?serverId=1"), true).body);
        bool maintenance = false;
        for (auto& n : notices) maintenance |= n["noticeType"] == "3";
        EXPECT_TRUE(maintenance);
        auto b = json::parse(e2e::http(s.url("/bridge/auth?uid=a"), true).body);
        // The query has no sign or server id, yet the forced code comes back instead of the
        // missing-parameter code 1. Comparing whole objects also rules out extra fields.
        EXPECT_EQ(b, json({{"code", 5}, {"msg", "封号中"}}));
    }
    {
        e2e::DevServerProcess s({"--result-code", "C2G_User_Auth=0x8000000B", "--drop-after", "2"});
        e2e::GameClient game(s.tcpPort());
        // The grant is valid, but a forced refusal must also leave the connection unauthenticated,
        // which the next answer shows. These two answers use up the --drop-after count, so the
        // third request finds the connection closed.
        EXPECT_EQ(resultOf(game.call(userAuth(bridge(s, "alice")))).second, code(0x8000000B));
        EXPECT_EQ(resultOf(game.call(BinaryWriter(ActionEvents::C2G_Charactor_Get))).second,
                  code(0x80000000));
        EXPECT_FALSE(game.call(BinaryWriter(ActionEvents::C2G_Charactor_Get)))
            << "closed after two answers";
    }
}

TEST_F(DevServerTest, BadFlagsAndStateGiveOneLineAndExitCode2) {
    std::ofstream(path("bad.json")) << "{not json";
    // Valid JSON whose level, 1e300, fits no integer type. It must be reported as a damaged entry,
    // while bad.json already fails in the parser.
    std::ofstream(path("fraction.json"))
        << R"({"accounts":{"a":{"identityId":"1","roles":[{"id":"5","name":"x","profession":1,)"
           R"("gender":1,"level":1e300}]}}})";
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--http-port", "70000"}, "login-devserver: --http-port: must be a port from 0 to 65535\n"},
        {{"--bogus"}, "login-devserver: unknown option --bogus (see --help)\n"},
        {{"--state"}, "login-devserver: --state needs a value FILE\n"},
        {{"--result-code", "C2G_Nope=1"}, "login-devserver: --result-code: unknown message \"C2G_Nope\"\n"},
        {{"--malformed-json", "x"}, "login-devserver: --malformed-json: unknown endpoint \"x\""},
        {{"--state", path("bad.json")}, "login-devserver: state file " + path("bad.json")},
        {{"--state", path("fraction.json")},
         "login-devserver: state file " + path("fraction.json") + ": damaged entry: level"},
    };
    for (auto& c : cases) {
        // Returns once the child has closed its output, so a flag that let the server start
        // normally would hang here.
        auto r = e2e::runDevserver(c.args);
        // An exit code of 127 would mean that the program could not be run at all, so 2 also shows
        // that the devserver itself refused.
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        // A prefix match: the expected texts that end in a line break fix the whole message, the
        // others leave its tail open. The count below then holds them all to a single line, across
        // stdout and stderr.
        EXPECT_EQ(r.output.rfind(c.line, 0), 0u) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    auto help = e2e::runDevserver({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--http-port", "--tcp-port", "--state", "--client-config",
                             "--delay-ms", "--drop-after", "--malformed-json", "--maintenance",
                             "--result-code"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

}  // namespace
