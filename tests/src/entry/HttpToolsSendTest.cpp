/*
 * Checks what HttpToolsSend logs and what it reports back through the reply callback, without
 * needing a server to answer. The fixture puts a manual clock into the director and collects
 * replies as "status tag body" strings, so a test decides when a frame passes and can tell a reply
 * made inside the send from one made later. The callback, tool getter, HttpTools instance and
 * director are shared by the process, so they are reset after each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "src/HttpToolsSend.h"

namespace {

class HttpToolsSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        yr::Director::getInstance().setClock(&clock);
        registerHttpReplyCallback([this](int status, const std::string& tag, const std::string& body) {
            replies.push_back(std::to_string(status) + " " + tag + " " + body);
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it must be gone before the fixture is destroyed.
        registerHttpReplyCallback(nullptr);
        setHttpToolGetter(nullptr);
        HttpTools::destroyInstance();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
    }
    yr::ManualClock clock;
    std::vector<std::string> replies;
};

TEST_F(HttpToolsSendTest, LogsTheTagAndTheUrlWithoutItsQuery) {
    struct Case { const char* url; const char* logged; };
    const Case cases[] = {
        {"http://127.0.0.1:1/auth?sign=abc&user=me", " HttpToolsSend tag=T url=http://127.0.0.1:1/auth"},
        {"http://127.0.0.1:1/plain", " HttpToolsSend tag=T url=http://127.0.0.1:1/plain"},
        {"http://127.0.0.1:1/?", " HttpToolsSend tag=T url=http://127.0.0.1:1/"},
    };
    for (const auto& c : cases) {
        yr::LogCapture log;
        HttpToolsSend(c.url, kTypeGet, "T");
        // The worker may log the refused connection meanwhile; only the send line counts here.
        std::vector<std::string> sent;
        for (const auto& l : log.lines())
            if (l.rfind(" HttpToolsSend", 0) == 0) sent.push_back(l);
        ASSERT_EQ(sent.size(), 1u) << c.url;
        EXPECT_EQ(sent[0], c.logged);
    }
}

TEST_F(HttpToolsSendTest, SetIosPayIsDroppedSilently) {
    yr::LogCapture log;
    HttpToolsSend("http://127.0.0.1:1/pay?x=1", kTypePost, "setIosPay");
    // A URL that is not a text normally earns a failure reply; with this tag it earns neither a
    // log line nor a reply.
    HttpToolsSend(yr::Value(), kTypePost, "setIosPay");
    yr::Director::getInstance().advance(0.1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(replies.empty());
}

TEST_F(HttpToolsSendTest, UnsendableRequestsGetAFailureReplyOnTheNextFrame) {
    yr::LogCapture log;
    HttpToolsSend(yr::Value(42), kTypeGet, "ServerList");
    EXPECT_TRUE(log.contains(" HttpToolsSend tag=ServerList dropped: url is not a text"));
    EXPECT_TRUE(replies.empty());  // never inside the send
    setHttpToolGetter([] { return nullptr; });
    HttpToolsSend("http://127.0.0.1:1/x?q=1", kTypeGet, "BridgeAuth");
    EXPECT_TRUE(log.contains(" HttpToolsSend tag=BridgeAuth dropped: no HTTP tool"));
    // The query must stay out of the log on the failure path too.
    EXPECT_FALSE(log.contains("q=1"));
    yr::Director::getInstance().advance(1.0 / 60);
    // Status 0 marks a request that was never sent. The trailing space is the separator before an
    // empty body, and replies keep the order of the sends.
    EXPECT_EQ(replies, (std::vector<std::string>{"0 ServerList ", "0 BridgeAuth "}));
}

}  // namespace
