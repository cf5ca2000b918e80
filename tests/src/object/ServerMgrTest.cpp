/*
 * Feeds server list replies to ServerMgr and checks which servers it lists, how it sorts and finds
 * them, and what a login to one sets off. Most tests build a Fixture, pass JSON made by reply to
 * parseData, and then read the getters or the recorded hook calls. An entry is read from the
 * decoded reply at first and from its property table once getPT has made that, so several tests
 * read the same values both ways. The recent servers go through the Fixture's in-memory store,
 * which lasts for one test. The whitelist test stands apart: it uses the default services with the
 * shared YRGameConfig and a marker file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "src/object/manager/ServerMgr.h"

namespace {

// The server manager with an in-memory store and recorded hooks.
struct Fixture {
    std::map<std::string, std::string> store;
    int flushes = 0;
    bool whitelist = false;
    std::vector<std::string> calls;
    // The lambdas hold a pointer to this fixture, so it must stay where it was built and not be
    // copied. mgr is declared last so that the members its services use are built before it and
    // destroyed after it.
    ServerMgr mgr{ServerMgr::Services{
        [this](const std::string& k) { return store.count(k) ? store[k] : std::string(); },
        [this](const std::string& k, const std::string& v) { store[k] = v; }, [this] { ++flushes; },
        [this] { return whitelist; },
        [this](int step) { calls.push_back("step " + std::to_string(step)); },
        [this](const std::string& id) { calls.push_back("notices " + id); },
        [this](bool on) { calls.push_back(on ? "maintain on" : "maintain off"); },
        [this](const yr::Value& ip, const yr::Value& port, const yr::Value& id) {
            calls.push_back("connect " + ip.toString() + ":" + port.toString() + " " +
                            id.toString());
        }}};
};

// servers is pasted between the brackets as it is, with its own commas between entries. extra
// follows the array and has to bring its leading comma, as in ,"groupId":7.
std::string reply(const std::string& servers, const std::string& extra = "") {
    return R"({"serversList":[)" + servers + "]" + extra + "}";
}

const char* kThreeStates =
    R"({"id":1,"name":"stopped","ip":"10.0.0.1","port":7001,"state":0,"orders":3},)"
    R"({"id":2,"name":"maint","ip":"10.0.0.2","port":7002,"state":1,"orders":2},)"
    R"({"id":3,"name":"good","ip":"10.0.0.3","port":7003,"state":2,"orders":1})";

// Without the whitelist a server of state 0 is not listed, state 1 stops after the notices and
// turns maintenance on, and state 2 connects and then turns maintenance off.
TEST(ServerMgr, StatesWithoutWhitelist) {
    Fixture f;
    ASSERT_TRUE(f.mgr.parseData(reply(kThreeStates)));
    ASSERT_EQ(f.mgr.getServerList().size(), 2u);  // state 0 is not listed
    EXPECT_EQ(f.mgr.getServerById("1"), nullptr);

    f.mgr.handleServerLogin(f.mgr.getServerById("2"));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"step 10050", "notices 2", "maintain on"}));
    f.calls.clear();
    f.mgr.handleServerLogin(f.mgr.getServerById("3"));
    EXPECT_EQ(f.calls, (std::vector<std::string>{"step 10050", "notices 3",
                                                 "connect 10.0.0.3:7003 3", "maintain off"}));
    f.calls.clear();
    // A lookup that finds nothing gives nullptr, and passing that on does nothing at all: not even
    // the step is reported.
    f.mgr.handleServerLogin(nullptr);
    EXPECT_TRUE(f.calls.empty());
}

// With the whitelist the server of state 0 is listed too, and a login to each of the three makes
// four calls, the third of them the connect.
TEST(ServerMgr, StatesWithWhitelist) {
    Fixture f;
    f.whitelist = true;
    ASSERT_TRUE(f.mgr.parseData(reply(kThreeStates)));
    ASSERT_EQ(f.mgr.getServerList().size(), 3u);
    for (const char* id : {"1", "2", "3"}) {
        f.calls.clear();
        f.mgr.handleServerLogin(f.mgr.getServerById(id));
        ASSERT_EQ(f.calls.size(), 4u) << id;
        // rfind from position 0 can match at the start only, so this is a prefix test.
        EXPECT_EQ(f.calls[2].rfind("connect ", 0), 0u) << id;
    }
}

// A server counts as stopped when its state is the number 0. The text "0" and a missing state both
// leave it listed, and the login to server 5 runs through to the end as for an open server.
TEST(ServerMgr, OnlyNumericStatesCount) {
    Fixture f;
    ASSERT_TRUE(f.mgr.parseData(reply(R"({"id":5,"ip":"h","port":1,"state":"0","orders":1},)"
                                      R"({"id":6,"ip":"h","port":2,"orders":0})")));
    ASSERT_EQ(f.mgr.getServerList().size(), 2u);
    f.mgr.handleServerLogin(f.mgr.getServerById("5"));
    EXPECT_EQ(f.calls.back(), "maintain off");
}

// Higher orders come first. b has 9, c and d tie at 7 and keep their order in the reply, and a has
// 5. x has no orders and y has the text "8", so both go last, again in reply order, which gives
// bcdaxy.
TEST(ServerMgr, SortsByOrdersStableWithNonNumericLast) {
    Fixture f;
    yr::LogCapture log;
    ASSERT_TRUE(f.mgr.parseData(
        reply(R"({"id":"a","orders":5},{"id":"b","orders":9},{"id":"x"},{"id":"c","orders":7},)"
              R"({"id":"y","orders":"8"},{"id":"d","orders":7})")));
    std::string ids, shows;
    for (const auto& s : f.mgr.getServerList()) {
        ids += s->idText();
        // Show orders count down the sorted list from its size to 1, so the top one of six servers
        // shows 6 and the last shows 1.
        shows += s->getShowOrders().toString();
    }
    EXPECT_EQ(ids, "bcdaxy");
    EXPECT_EQ(shows, "654321");
    EXPECT_TRUE(log.contains("2 server entries without a numeric orders are listed last"));
    // The highest show order equals the list size, 6 here, so 7 finds nothing.
    EXPECT_EQ(f.mgr.getServerByShowOrder(6)->idText(), "b");
    EXPECT_EQ(f.mgr.getServerByShowOrder(7), nullptr);
}

TEST(ServerMgr, OrdersFiveNineSevenListAsNineSevenFive) {
    Fixture f;
    ASSERT_TRUE(
        f.mgr.parseData(reply(R"({"id":1,"orders":5},{"id":2,"orders":9},{"id":3,"orders":7})")));
    const auto& l = f.mgr.getServerList();
    ASSERT_EQ(l.size(), 3u);
    // getServerOrder gives the value from the reply, unchanged by sorting. getShowOrders gives the
    // place worked out from the sorted list: 3 for the top of three, 1 for the bottom.
    EXPECT_EQ(l[0]->getServerOrder(), yr::Value(9));
    EXPECT_EQ(l[1]->getServerOrder(), yr::Value(7));
    EXPECT_EQ(l[2]->getServerOrder(), yr::Value(5));
    EXPECT_EQ(l[0]->getShowOrders(), yr::Value(3));
    EXPECT_EQ(l[2]->getShowOrders(), yr::Value(1));
}

// A key given twice counts by its last value, for the sort and the state as for the entry.
TEST(ServerMgr, AKeyGivenTwiceCountsByItsLastValueEverywhere) {
    Fixture f;
    ASSERT_TRUE(f.mgr.parseData(reply(R"({"id":1,"orders":6,"orders":2},{"id":2,"orders":5},)"
                                      R"({"id":3,"state":0,"state":2,"orders":1})")));
    const auto& l = f.mgr.getServerList();
    ASSERT_EQ(l.size(), 3u);
    // Server 1 ends with orders 2, not 6, and so falls behind server 2 with its 5. Server 3 would
    // be missing if its first state, 0, counted; its last one, 2, keeps it listed.
    EXPECT_EQ(l[0]->getServerOrder(), yr::Value(5));
    EXPECT_EQ(l[1]->getServerOrder(), yr::Value(2));
    EXPECT_EQ(l[2]->getServerOrder(), yr::Value(1));
    EXPECT_EQ(l[2]->getServerState(), yr::Value(2));
}

// A later null drops the key, a later value brings it back, and the isRecommend that counts
// is the last one: the getters read the same before and after the table is first used.
TEST(ServerMgr, AKeyGivenTwiceWithANullReadsAsTheTableKeepsIt) {
    Fixture f;
    ASSERT_TRUE(f.mgr.parseData(
        reply(R"({"id":1,"orders":2,"name":"a","name":null,"isRecommend":1,"isRecommend":0},)"
              R"({"id":2,"orders":1,"name":null,"name":"b","isRecommend":0,"isRecommend":1})")));
    auto one = f.mgr.getServerById("1");
    auto two = f.mgr.getServerById("2");
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->getServerName().isNil());
    EXPECT_EQ(two->getServerName(), yr::Value("b"));
    // Server 1 ends with isRecommend 0 and server 2 with 1, so server 2 is here alone, and as the
    // same object that getServerById gives.
    ASSERT_EQ(f.mgr.getRecommendServerList().size(), 1u);
    EXPECT_EQ(f.mgr.getRecommendServerList()[0], two);
    // getPT makes the property table at this point. The name checks above read the decoded entry;
    // those from here on read the table and must agree with them.
    EXPECT_FALSE(one->getPT()->count("name"));
    EXPECT_EQ(two->getPT()->at("name"), yr::Value("b"));
    EXPECT_EQ(two->getPT()->size(), 5u);  // id, orders, name, isRecommend, showOrders
    EXPECT_EQ(two->getServerName(), yr::Value("b"));
    EXPECT_EQ(two->getShowOrders(), yr::Value(1));
}

// A new reply replaces both the server list and the recommended list. If either were only added
// to, the second parse would double its size.
TEST(ServerMgr, ParsingTwiceListsEachServerOnce) {
    Fixture f;
    const std::string r = reply(R"({"id":1,"orders":1,"isRecommend":1},{"id":2,"orders":2})");
    ASSERT_TRUE(f.mgr.parseData(r));
    ASSERT_TRUE(f.mgr.parseData(r));
    EXPECT_EQ(f.mgr.getServerList().size(), 2u);
    EXPECT_EQ(f.mgr.getRecommendServerList().size(), 1u);
}

// A reply is refused as a whole: empty or cut-off text, text that is no JSON, a top level that is
// no object, and a serversList that is missing or a number. The server and the address from the
// earlier reply have to survive, so the old state must not be cleared before the new reply has
// proved good.
TEST(ServerMgr, RefusedRepliesChangeNothing) {
    Fixture f;
    ASSERT_TRUE(
        f.mgr.parseData(reply(R"({"id":1,"orders":1})", R"(,"resourceCheckUrl":"http://r/")")));
    for (const char* bad : {"", "not json", "[1,2]", R"({"serversList":5})", R"({"other":[]})",
                            R"({"serversList":[{"id":1}])"}) {
        EXPECT_FALSE(f.mgr.parseData(bad)) << bad;
    }
    EXPECT_EQ(f.mgr.getServerList().size(), 1u);
    EXPECT_EQ(f.mgr.getResourceCheckUrl(), yr::Value("http://r/"));
}

// An empty array is a valid reply with no servers, unlike a missing serversList. An object in
// place of the array counts as the list of its values, and a value that is not itself an object,
// such as the 3 under "z", is passed over.
TEST(ServerMgr, EmptyListsAndObjectListsParse) {
    Fixture f;
    EXPECT_TRUE(f.mgr.parseData(reply("")));
    EXPECT_TRUE(f.mgr.isEmpty());
    ASSERT_TRUE(f.mgr.parseData(
        R"({"serversList":{"x":{"id":1,"orders":1},"y":{"id":2,"orders":1},"z":3}})"));
    ASSERT_EQ(f.mgr.getServerList().size(), 2u);  // "z" is no entry
    // Both have orders 1, so the stable sort leaves "x" ahead of "y".
    EXPECT_EQ(f.mgr.getServerList()[0]->idText(), "1");
}

TEST(ServerMgr, LookupsAndRecommendation) {
    Fixture f;
    ASSERT_TRUE(f.mgr.parseData(
        reply(R"({"id":12,"ip":"h1","port":7000,"state":1,"orders":3,"isRecommend":"1"},)"
              R"({"id":13,"ip":"h2","port":7001,"state":3,"orders":2,"isRecommend":1,"sign":2})")));
    EXPECT_EQ(f.mgr.getServerById("12")->getServerIp(), yr::Value("h1"));
    EXPECT_EQ(f.mgr.getServerById(yr::Value(12)), nullptr);  // a number matches nothing
    // getServer takes the port as text and matches "7001" against the number 7001 of the reply.
    // setSelectServer further down is stricter: there the port has to be a number, as in the
    // reply.
    EXPECT_EQ(f.mgr.getServer("h2", "7001")->idText(), "13");
    EXPECT_EQ(f.mgr.getServer("h2", "7000"), nullptr);
    // Server 12 is first in the list, but its state is 1, so the choice passes over it to server
    // 13.
    EXPECT_EQ(f.mgr.getCanUseServer()->idText(), "13");
    EXPECT_EQ(f.mgr.getRecommendLoginServer()->idText(), "13");  // the text "1" is no mark
    EXPECT_TRUE(f.mgr.getServerById("13")->getServerBNewServer());
    EXPECT_FALSE(f.mgr.getServerById("12")->getServerBNewServer());
    EXPECT_EQ(f.mgr.getServerById("12")->getAndroidVer(), yr::Value("0.0.0.0"));
    EXPECT_TRUE(f.mgr.getServerById("12")->getServerName().isNil());

    EXPECT_EQ(f.mgr.getSelectServer(), nullptr);
    f.mgr.setSelectServer("h1", "7000", 12);  // port as a text: no match
    // A selection that matches no server leaves the selection empty.
    EXPECT_EQ(f.mgr.getSelectServer(), nullptr);
    f.mgr.setSelectServer("h1", 7000, 12);
    auto sel = f.mgr.getSelectServer();
    ASSERT_NE(sel, nullptr);
    f.mgr.clear();
    EXPECT_EQ(f.mgr.getSelectServer(), sel);  // the selection outlives clear
    EXPECT_EQ(sel->idText(), "12");
}

TEST(ServerMgr, ReplyValuesVersionsAndAddresses) {
    Fixture f;
    // Before the first reply this address reads as the empty text; after a reply that lacks it, it
    // reads as nil, as checked below.
    EXPECT_EQ(f.mgr.getResourceCheckUrl(), yr::Value(""));
    EXPECT_FALSE(f.mgr.getSDKVersion());  // "" is no number
    EXPECT_TRUE(f.mgr.getGroupId().isNil());
    yr::LogCapture log;
    ASSERT_TRUE(f.mgr.parseData(reply(
        R"({"id":1,"orders":1,"clientUpdateUrl":"file:///etc/passwd","servicesUrl":"https://s/"})",
        R"(,"sdkVersion":"3","gameNoticeUrl":"javascript:x","gameNoticeListUrl":"HTTP://n/{serverId}","groupId":7)")));
    // A version given as text is read as a number, so "3" gives 3. An absent version gives 0, but
    // a text that is no number, such as "" or "v2", gives an empty optional, so a caller can tell
    // the two apart.
    EXPECT_EQ(f.mgr.getSDKVersion(), std::optional<double>(3));
    EXPECT_EQ(f.mgr.getIosSDKVersion(), std::optional<double>(0));  // absent
    EXPECT_TRUE(f.mgr.getResourceCheckUrl().isNil());
    EXPECT_TRUE(f.mgr.getNoticeUrl().isNil());
    EXPECT_EQ(f.mgr.getNoticeListUrl(), yr::Value("HTTP://n/{serverId}"));
    EXPECT_EQ(f.mgr.getGroupId(), yr::Value(7));
    auto s = f.mgr.getServerById("1");
    EXPECT_TRUE(s->getClientUpdateUrl().isNil());
    EXPECT_EQ(s->getServicesUrl(), yr::Value("https://s/"));
    EXPECT_TRUE(log.contains("clientUpdateUrl refused, not an http(s) address"));
    // The log line names the refused field but leaves out the address, so text from a reply does
    // not end up in the log this way.
    EXPECT_FALSE(log.contains("passwd"));
    ASSERT_TRUE(f.mgr.parseData(reply("", R"(,"sdkVersion":"v2")")));
    EXPECT_FALSE(f.mgr.getSDKVersion());
}

// A server's property table is its entry as the reply gave it: lists, objects and keys that
// no getter reads included, and the getters read that same table.
TEST(ServerMgr, EntriesKeepEveryValueAsGivenInTheirPropertyTable) {
    Fixture f;
    ASSERT_TRUE(f.mgr.parseData(reply(
        R"({"id":1,"orders":2,"startTime":[2026,1,"1"],"extra":{"a":[1,"b"],"n":null},"on":true},)"
        R"({"id":2,"orders":1,"startTime":{"day":"mon"},"name":null})")));
    auto one = f.mgr.getServerById("1");
    auto two = f.mgr.getServerById("2");
    ASSERT_TRUE(one && two);
    using yr::Value;
    EXPECT_EQ(one->getStartTime(), Value(Value::List{2026, 1, "1"}));
    EXPECT_EQ(two->getStartTime(), Value(Value::Table{{"day", "mon"}}));
    // A null inside a value is kept: n stays in this table with a nil value. Only at the top level
    // of an entry does a null remove its key, as with the name of server 2 below.
    const Value extra(Value::Table{{"a", Value(Value::List{1, "b"})}, {"n", Value()}});
    EXPECT_EQ(one->getProperty("extra"), extra);
    EXPECT_EQ(one->getProperty("on"), Value(true));
    EXPECT_TRUE(one->getProperty("missing").isNil());
    const auto& table = *one->getPT();
    std::vector<std::string> keys;
    for (const auto& [k, v] : table) keys.push_back(k);
    // Sorted so that the comparison does not depend on the order in which the table gives its
    // keys. showOrders is the one key that the reply did not contain.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"extra", "id", "on", "orders", "showOrders", "startTime"}));
    EXPECT_FALSE(two->getPT()->count("name"));  // null: absent, like a missing key
    // The property is written into the table that the getters read, so the new state shows at once
    // and getCanUseServer picks server 1 with it.
    one->setProperty("state", 2);
    EXPECT_EQ(one->getServerState(), Value(2));
    EXPECT_EQ(f.mgr.getCanUseServer(), one);
}

// An entry's values are kept as decoded and made into values when read: the getters before
// the property table is made read the same as the table made from the entry, for every kind.
TEST(ServerMgr, StoredValuesReadAsTheTableKeepsThem) {
    using yr::Value;
    // At 40 characters the text does not fit the small buffer that common std::string
    // implementations keep inside the object, so a text on the heap is covered too.
    const std::string longText(40, 'x');
    // A whole number that fits a signed 64-bit integer stays whole; 9223372036854775808 is one
    // above the largest and becomes a real. For a repeated key the last value decides: 7 and then
    // null is absent, null and then "back" reads as "back". The text with a zero byte is built
    // with its length, 3, because a string made from the bare literal would end after the "a".
    const struct {
        std::string fields;  // the entry's fields after "id" and "orders"
        Value want;          // the value of "v" (nil: absent)
    } cases[] = {
        {R"("v":9223372036854775807)", Value(std::numeric_limits<long long>::max())},
        {R"("v":-9223372036854775808)", Value(std::numeric_limits<long long>::min())},
        {R"("v":9223372036854775808)", Value(9223372036854775808.0)},
        {R"("v":18446744073709551615)", Value(18446744073709551615.0)},
        {R"("v":1e300)", Value(1e300)},
        {R"("v":-0.0)", Value(-0.0)},
        {R"("v":2.5)", Value(2.5)},
        {R"("v":true)", Value(true)},
        {R"("v":false)", Value(false)},
        {R"("v":"")", Value("")},
        {R"("v":")" + longText + "\"", Value(longText)},
        {R"("v":"caf\u00e9 \"q\" \\ \/\n\t")", Value("caf\xc3\xa9 \"q\" \\ /\n\t")},
        {R"("v":"\ud83d\ude00")", Value("\xf0\x9f\x98\x80")},
        {R"("v":"a\u0000b")", Value(std::string("a\0b", 3))},
        {R"("v":[1,"x",null,[]])", Value(Value::List{1, "x", Value(), Value(Value::List{})})},
        {R"("v":{"k":[2],"n":null})",
         Value(Value::Table{{"k", Value(Value::List{2})}, {"n", Value()}})},
        {R"("v":null)", Value()},
        {R"("v":"text","v":7)", Value(7)},
        {R"("v":7,"v":null)", Value()},
        {R"("v":null,"v":"back")", Value("back")},
        {R"("v":[1],"v":"x")", Value("x")},
    };
    for (const auto& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.mgr.parseData(reply(R"({"id":1,"orders":1,)" + c.fields + "}"))) << c.fields;
        auto s = f.mgr.getServerById("1");
        ASSERT_TRUE(s) << c.fields;
        // An absent value gets the form "" here, yet textFormEquals must still say false for it.
        // Only a value that really is the empty text equals "".
        const std::string form = c.want.isNil() ? "" : c.want.toString();
        // The reads from here to lazyIs must come before getPT. That call makes the table, and
        // after it the values as decoded can no longer be tested.
        const Value lazy = s->value("v");
        const bool lazyNumber = s->isNumber("v"), lazyText = s->textFormEquals("v", form);
        const double lazyReal = s->number("v");
        const bool lazyIs = s->numberIs("v", c.want.asReal(-1));
        EXPECT_EQ(lazy, c.want) << c.fields;
        // The kind is compared apart from the value, so a whole number that had turned into a real
        // of the same size would show.
        EXPECT_EQ(lazy.kindName(), c.want.kindName()) << c.fields;
        // From here on the getters read the table made from the entry.
        const auto& table = *s->getPT();
        EXPECT_EQ(table.count("v"), c.want.isNil() ? 0u : 1u) << c.fields;
        EXPECT_EQ(s->value("v"), lazy) << c.fields;
        EXPECT_EQ(s->value("v").kindName(), lazy.kindName()) << c.fields;
        EXPECT_EQ(s->isNumber("v"), lazyNumber) << c.fields;
        EXPECT_EQ(s->textFormEquals("v", form), lazyText) << c.fields;
        EXPECT_EQ(lazyText, !c.want.isNil()) << c.fields;
        // -0.0 and 0.0 compare equal, so the sign bit alone shows whether the minus sign of -0.0
        // was kept.
        EXPECT_EQ(std::signbit(s->number("v")), std::signbit(lazyReal)) << c.fields;
        EXPECT_EQ(s->number("v"), lazyReal) << c.fields;
        EXPECT_EQ(s->numberIs("v", c.want.asReal(-1)), lazyIs) << c.fields;
        // Where the wanted value is no number, numberIs has to say no whatever asReal made of it,
        // so the answer must agree with isNumber in each case.
        EXPECT_EQ(lazyIs, c.want.isNumber()) << c.fields;
    }
    // Texts the decoder refuses (bad UTF-8, a lone surrogate, a bad escape, a number out of
    // range) refuse the whole reply, as before.
    for (const char* bad : {"\"\xff\"", R"("\ud800")", R"("\x41")", "1e999", "01"}) {
        // bad is pasted in raw, which is why the text cases bring their own quotes. 01 is here
        // because JSON allows no leading zero.
        Fixture f;
        EXPECT_FALSE(f.mgr.parseData(reply(std::string(R"({"id":1,"orders":1,"v":)") + bad + "}")))
            << bad;
    }
}

// SDK versions beyond what a number can hold: no number for NaN and infinities, and a huge
// one reads as a saturated whole number (the client update check narrows it).
TEST(ServerMgr, SdkVersionsOutsideTheNumberRange) {
    // A quoted "1e999" only leaves the version without a number, while the bare 1e999 in the test
    // above refuses the whole reply. Blanks around a number in text are ignored, as " -1e300 "
    // shows.
    const struct {
        const char* json;
        std::optional<double> want;
    } cases[] = {
        {R"("nan")", std::nullopt},
        {R"("inf")", std::nullopt},
        {R"("-infinity")", std::nullopt},
        {R"("1e999")", std::nullopt},
        {"1e300", 1e300},
        {R"(" -1e300 ")", -1e300},
        {"9223372036854775808", 9223372036854775808.0},
    };
    for (const auto& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.mgr.parseData(reply("", std::string(R"(,"sdkVersion":)") + c.json)))
            << c.json;
        EXPECT_EQ(f.mgr.getSDKVersion(), c.want) << c.json;
        if (c.want) {
            // asInt clamps: 1e300 and 9223372036854775808 both give the int64_t maximum, and
            // -1e300 gives the minimum. A plain cast of such a double would be undefined behaviour
            // in C++.
            EXPECT_EQ(yr::Value(*c.want).asInt(), *c.want > 0 ? std::numeric_limits<int64_t>::max()
                                                              : std::numeric_limits<int64_t>::min())
                << c.json;
        }
    }
}

TEST(ServerMgr, RecentServersNewestFirstAtMostFour) {
    Fixture f;
    for (int id : {1, 2, 3}) f.mgr.saveLastTimeServer("h" + std::to_string(id), 7000 + id, id);
    // Ids and addresses are kept as two separate texts, each part closed by "&" and the newest
    // first.
    EXPECT_EQ(f.mgr.getRecentId(), "serverid=3&serverid=2&serverid=1&");
    EXPECT_EQ(f.mgr.getRecentServers(), "ip=h3,port=7003&ip=h2,port=7002&ip=h1,port=7001&");
    // The third moves to the front without a second entry.
    f.mgr.saveLastTimeServer("h1", 7001, 1);
    EXPECT_EQ(f.mgr.getRecentId(), "serverid=1&serverid=3&serverid=2&");
    // Entering the first again writes nothing.
    int flushes = f.flushes;
    f.mgr.saveLastTimeServer("h1", 7001, 1);
    EXPECT_EQ(f.flushes, flushes);
    // A fifth distinct server drops the oldest.
    f.mgr.saveLastTimeServer("h4", 7004, 4);
    // Saving 4 gives 4, 1, 3, 2, which is still within the limit of four; saving 5 then pushes out
    // 2.
    f.mgr.saveLastTimeServer("h5", 7005, 5);
    EXPECT_EQ(f.mgr.getRecentId(), "serverid=5&serverid=4&serverid=1&serverid=3&");
    // Ids compare whole: removing 1 keeps 11.
    f.mgr.saveLastTimeServer("h11", 7011, 11);
    // Removal by id leaves the address text as it was: id 1 is gone after this, but h1 is still
    // among the addresses two lines further down. Called without arguments, removeRecentServer
    // empties both texts.
    f.mgr.removeRecentServer(1);
    EXPECT_EQ(f.mgr.getRecentId(), "serverid=11&serverid=5&serverid=4&");
    f.mgr.removeRecentServer("h5", 7005);
    EXPECT_EQ(f.mgr.getRecentServers(), "ip=h11,port=7011&ip=h4,port=7004&ip=h1,port=7001&");
    f.mgr.removeRecentServer();
    EXPECT_EQ(f.mgr.getRecentId(), "");
    EXPECT_EQ(f.mgr.getRecentServers(), "");
}

}  // namespace

namespace {

// The default wiring: the marker file counts only when the build enables test markers; a
// non-empty "testMode" switch always does.
TEST(ServerMgrWhitelist, MarkerFileNeedsTestMarkersEnabled) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("whitelist-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The configuration is shared by the whole process, so it is kept here and put back after the
    // last case.
    const GameConfigData saved = YRGameConfig::getInstance()->data();
    struct Case {
        bool marker, markersEnabled;
        const char* testMode;
        bool holds;
    } cases[] = {{false, true, "", false},
                 {true, false, "", false},
                 {true, true, "", true},
                 {false, false, "1", true}};
    for (const auto& c : cases) {
        GameConfigData d;
        d.dataDir = dir.string();
        d.testMarkers = c.markersEnabled;
        // An empty testMode is left out of the configuration altogether, so those cases run
        // without the key.
        if (*c.testMode) d.stringConfig["testMode"] = c.testMode;
        YRGameConfig::getInstance()->setData(d);
        // The cases share one directory, so a case without the marker has to remove the one that
        // an earlier case wrote; removing a file that is not there is no error. The unnamed stream
        // closes at the end of its statement, so the file is complete before whitelistHolds runs.
        if (c.marker)
            std::ofstream(dir / "kestanTest.key") << "x";
        else
            fs::remove(dir / "kestanTest.key");
        ServerMgr mgr;
        EXPECT_EQ(mgr.whitelistHolds(), c.holds) << c.marker << c.markersEnabled << c.testMode;
    }
    YRGameConfig::getInstance()->setData(saved);
    fs::remove_all(dir);
}

}  // namespace
