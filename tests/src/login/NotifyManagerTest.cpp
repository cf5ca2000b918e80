#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/config/LoginWords.h"
#include "src/object/manager/NotifyManager.h"

namespace {

using yr::Value;

struct Notices {
    std::vector<std::pair<std::string, std::string>> posts;  // url, tag
    std::vector<std::string> boxes, tips;
    int64_t now = 1'700'000'000;
    NotifyManager mgr{NotifyManager::Services{
        [this](const std::string& u, const std::string& t) { posts.emplace_back(u, t); },
        [] { return std::string("http://n/list?s={serverId}&q={qdCode}"); },
        [] { return std::string("http://n/c?id={id}"); }, [] { return std::string("7"); },
        [this] { return now; },
        [this](const std::string& title, const std::string& text) {
            boxes.push_back(title + "|" + text);
        },
        [this](const std::string& text) { tips.push_back(text); }}};
    std::string item(int id, int64_t beginMs, int64_t endMs, const char* type) {
        return R"({"id":)" + std::to_string(id) + R"(,"beginTime":)" + std::to_string(beginMs) +
               R"(,"endTime":)" + std::to_string(endMs) + R"(,"noticeType":")" + type + R"("})";
    }
    // One list reply of n notices in force of the type, ids from 1.
    std::string list(int n, const char* type) {
        std::string body = "[";
        for (int i = 1; i <= n; ++i)
            body += (i > 1 ? "," : "") + item(i, now * 1000 - 1, now * 1000 + 1, type);
        return body + "]";
    }
    std::string content(int id) {
        return R"({"id":)" + std::to_string(id) +
               R"(,"noticeTitle":"T","noticeName":"N","content":"a+b%2B"})";
    }
};

TEST(NotifyManagerTest, NoticesAreInForceStrictlyInsideTheirWindow) {
    Notices n;
    int64_t ms = n.now * 1000;
    const std::tuple<int64_t, int64_t, bool> cases[] = {
        {ms, ms + 5000, false}, {ms - 5000, ms, false}, {ms - 1, ms + 1, true}};
    for (const auto& [b, e, inForce] : cases) {
        NotifyObj o;
        o.setStartTime(Value(static_cast<long long>(b)));
        o.setEndTime(Value(static_cast<long long>(e)));
        EXPECT_EQ(n.mgr.checkIsValidNotify(o), inForce) << b << " " << e;
    }
}

TEST(NotifyManagerTest, UnescapeTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"a+b", "a b"}, {"%2B", "+"},        {"%2b%41", "+A"},        {"100%", "100%"},
        {"%zz", "%zz"}, {"%E5%85%AC", "公"}, {"%FF", "\xEF\xBF\xBD"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NotifyManager::unescape(in), out) << in;
}

TEST(NotifyManagerTest, MaintenanceNoticesOpenBoxesOnlyForAServerInMaintenance) {
    for (bool maintain : {false, true}) {
        Notices n;
        int64_t ms = n.now * 1000;
        n.mgr.setNeedShowMaintainView(maintain);
        n.mgr.requireServerNotifyUrlList("s 1");
        ASSERT_EQ(n.posts.size(), 1u);
        EXPECT_EQ(n.posts[0].first, "http://n/list?s=s%201&q=7");
        n.mgr.handleNotifyUrlList(200, "[" + n.item(1, ms - 1, ms + 1, "3") + "," +
                                           n.item(2, ms - 1, ms + 1, "2") + "," +
                                           n.item(3, ms, ms + 1, "3") + "]");
        EXPECT_EQ(n.mgr.getTotalNumber(), maintain ? 2 : 1);
        n.mgr.handleNotifyContents(200, n.content(1));
        n.mgr.handleNotifyContents(200, n.content(2));
        ASSERT_EQ(n.boxes.size(), maintain ? 1u : 0u);
        if (maintain) {
            EXPECT_EQ(n.boxes[0], "服务器维护公告|公告标题：T\n公告名：N\n公告内容：\na b+");
        }
    }
}

// A server in maintenance that publishes no maintenance notice in force (or whose list fails)
// gets the maintenance tip once its list is answered; one with such a notice gets its box only.
TEST(NotifyManagerTest, MaintenanceWithoutANoticeGivesATip) {
    struct Case {
        int status;
        const char* type;  // of the one notice in force; "" for an empty list
        size_t tips;
    };
    const Case cases[] = {{200, "", 1}, {200, "2", 1}, {200, "3", 0}, {500, "3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.type);
        Notices n;
        int64_t ms = n.now * 1000;
        n.mgr.requireServerNotifyUrlList("1");
        n.mgr.setNeedShowMaintainView(true);
        EXPECT_TRUE(n.tips.empty());  // the list is still to come
        n.mgr.handleNotifyUrlList(c.status,
                                  *c.type ? "[" + n.item(1, ms - 1, ms + 1, c.type) + "]" : "[]");
        ASSERT_EQ(n.tips.size(), c.tips);
        if (c.tips) {
            EXPECT_EQ(n.tips[0], "服务器维护中，请稍后再试");
        }
    }
    // Not in maintenance: no tip.
    Notices n;
    n.mgr.requireServerNotifyUrlList("1");
    n.mgr.setNeedShowMaintainView(false);
    n.mgr.handleNotifyUrlList(200, "[]");
    EXPECT_TRUE(n.tips.empty());
}

TEST(NotifyManagerTest, RepliesOfAnEarlierServerChoiceAreDropped) {
    Notices n;
    int64_t ms = n.now * 1000;
    n.mgr.requireServerNotifyUrlList("1");
    std::string oldListTag = n.posts.back().second;
    n.mgr.requireServerNotifyUrlList("2");
    ASSERT_NE(oldListTag, n.posts.back().second);
    HttpHandler dispatcher([](auto) {});
    dispatcher.httpCallback(200, oldListTag, "[" + n.item(5, ms - 1, ms + 1, "2") + "]");
    EXPECT_TRUE(n.mgr.getSequenceNotifyList().empty());
    dispatcher.httpCallback(200, n.posts.back().second, "[" + n.item(6, ms - 1, ms + 1, "2") + "]");
    EXPECT_EQ(n.mgr.getSequenceNotifyList().size(), 1u);
}

TEST(NotifyManagerTest, NotifyObjIsABaseObjWhoseSetIdIgnoresAMissingId) {
    NotifyObj n;
    BaseObj& base = n;
    base.setId(Value(7));
    base.setId(Value());
    EXPECT_EQ(base.getId(), Value(7));
    base.setProperty("k", "v");
    EXPECT_EQ(n.getProperty("k"), Value("v"));
}

// The version of an update notice is kept as the reply gave it, list or object.
TEST(NotifyManagerTest, UpdateNoticeVersionKeepsListsAndObjects) {
    const std::pair<const char*, Value> cases[] = {
        {R"([1,"2"])", Value(Value::List{1, "2"})},
        {R"({"v":3,"l":[true]})", Value(Value::Table{{"v", 3}, {"l", Value(Value::List{true})}})},
        {R"("1.2")", Value("1.2")},
    };
    for (const auto& [json, want] : cases) {
        Notices n;
        n.mgr.requireServerNotifyUrlList("1");
        n.mgr.handleNotifyUrlList(200, n.list(1, "1"));
        n.mgr.handleNotifyContents(
            200, R"({"id":1,"noticeName":"N","version":)" + std::string(json) + "}");
        auto got = n.mgr.getNotifyById(1);
        ASSERT_TRUE(got) << json;
        EXPECT_EQ(got->getNotifyVersion(), want) << json;
    }
}

// The board's lists are new lists: a later server choice does not empty one already taken.
TEST(NotifyManagerTest, NoticeListsHandedOutAreNewLists) {
    Notices n;
    n.mgr.requireServerNotifyUrlList("1");
    n.mgr.handleNotifyUrlList(200, n.list(2, "2"));
    const auto& sequence = n.mgr.getSequenceNotifyList();
    const auto& sorted = n.mgr.getSortByStartTimeNotifyList();
    n.mgr.requireServerNotifyUrlList("2");
    EXPECT_TRUE(n.mgr.getSequenceNotifyList().empty());
    EXPECT_EQ(sequence.size(), 2u);
    EXPECT_EQ(sorted.size(), 2u);
}

// A maintenance notice whose reply lacks the title or the content shows those fields empty.
TEST(NotifyManagerTest, MaintenanceBoxShowsMissingFieldsEmpty) {
    Notices n;
    n.mgr.setNeedShowMaintainView(true);
    n.mgr.requireServerNotifyUrlList("1");
    n.mgr.handleNotifyUrlList(200, n.list(1, "3"));
    n.mgr.handleNotifyContents(200, R"({"id":1,"noticeName":"N"})");
    ASSERT_EQ(n.boxes.size(), 1u);
    EXPECT_EQ(n.boxes[0], "服务器维护公告|公告标题：\n公告名：N\n公告内容：\n");
}

// One list reply asks for at most 50 contents, whatever its length.
TEST(NotifyManagerTest, AListReplyTakesAtMostFiftyNotices) {
    for (int count : {50, 60}) {
        Notices n;
        n.mgr.requireServerNotifyUrlList("1");
        yr::LogCapture log;
        n.mgr.handleNotifyUrlList(200, n.list(count, "2"));
        EXPECT_EQ(n.mgr.getTotalNumber(), 50) << count;
        EXPECT_EQ(n.mgr.getSequenceNotifyList().size(), 50u) << count;
        EXPECT_EQ(n.posts.size(), 51u) << count;  // the list request and 50 contents
        EXPECT_EQ(n.posts.back().first, "http://n/c?id=50") << count;
        EXPECT_EQ(log.contains("NotifyManager: 10 notices over the cap of 50 dropped"),
                  count == 60);
    }
}

// Each server choice routes its own tags; the tags of earlier choices leave the table, so many
// choices do not grow it, and a reply to an old tag is only logged.
TEST(NotifyManagerTest, ServerChoicesDoNotGrowTheRouteTable) {
    Notices n;
    HttpHandler dispatcher([](auto) {});
    n.mgr.requireServerNotifyUrlList("0");
    const std::string firstTag = n.posts.back().second;
    const size_t routes = HttpHandler::routeCount();
    for (int i = 1; i <= 1000; ++i) n.mgr.requireServerNotifyUrlList(std::to_string(i));
    EXPECT_EQ(HttpHandler::routeCount(), routes);
    EXPECT_FALSE(HttpHandler::hasRoute(firstTag));
    yr::LogCapture log;
    dispatcher.httpCallback(200, firstTag, "[]");
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
