/*
 * Runs HttpTools against local servers, plain and TLS, and checks the status and body that reach
 * the reply callback. send only starts a request; its reply arrives later, while the test pumps,
 * and a failure without an acceptable answer comes as status 0 with an empty body. The fixture
 * serves one path per behaviour, with a short timeout and a small body cap, and files the replies
 * by tag. At the end the tool must go before the server it is connected to.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/StartupGate.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRGameConfig.h"
#include "tests/platform/native/LoopbackServer.h"
#include "tests/platform/native/TestTls.h"

namespace {

using testnet::pumpUntil;

// Starts srv on a free loopback port in its own thread; returns the port.
int startServer(httplib::Server& srv, std::thread& thread) {
    // Binding before the thread starts makes the port known here, and early connections can
    // already queue on it.
    int port = srv.bind_to_any_port("127.0.0.1");
    // The thread holds a reference to srv, so the caller must stop the server and join the thread
    // before srv is destroyed.
    thread = std::thread([&srv] { srv.listen_after_bind(); });
    // The socket listens already; stop() needs the loop to be running.
    for (int i = 0; i < 10'000'000 && !srv.is_running(); ++i) std::this_thread::yield();
    return port;
}

struct Reply {
    int status;
    std::string body;
    bool operator==(const Reply&) const = default;
};

class HttpToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        srv.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        srv.Post("/ok", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the query value and the raw body apart, which shows the way the data
            // travelled.
            res.set_content("posted " + req.get_param_value("a") + " [" + req.body + "]",
                            "text/plain");
        });
        srv.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        srv.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        // Holds the request until TearDown sets released. The wait gives up mu meanwhile, so
        // /to-tls can still take it.
        srv.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mu);
            cv.wait(lock, [this] { return released; });
            res.set_content("late", "text/plain");
        });
        srv.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the cap; /cap sends exactly the cap and must pass.
            res.set_content(std::string(kCap + 1, 'b'), "text/plain");
        });
        srv.Get("/cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kCap, 'c'), "text/plain");
        });
        srv.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends 1600 bytes with no length announced, so the client has to count what arrives;
            // it passes the cap of 1000 in the third part.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string part(400, 'k');
                for (int i = 0; i < 4; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        srv.Get("/to-ok",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        srv.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/x");
        });
        srv.Get("/plain", [this](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_content("plain", "text/plain");
        });
        srv.Get("/to-tls", [this](const httplib::Request&, httplib::Response& res) {
            // The test thread sets tlsOk while this server is already running, hence the lock.
            std::lock_guard<std::mutex> lock(mu);
            res.set_redirect(tlsOk);
        });
        port = startServer(srv, thread);

        http = HttpTools::getInstance();
        ASSERT_NE(http, nullptr);
        HttpTools::Settings s;
        s.connectTimeoutMs = 5000;
        // This limit is what ends the request to /hang.
        s.totalTimeoutMs = 400;
        s.maxBodyBytes = kCap;
        http->setSettings(s);
        http->setReplyCallback([this](int status, const std::string& tag, const std::string& body) {
            // Filed by tag, so requests in one test need different tags or they overwrite each
            // other.
            replies[tag] = {status, body};
        });
    }
    void TearDown() override {
        {
            // Without this a handler still waiting in /hang would keep the server thread from
            // ending, and the join below would block. Setting the flag under the mutex means that
            // the waiter cannot miss the wake-up.
            std::lock_guard<std::mutex> lock(mu);
            released = true;
        }
        cv.notify_all();
        HttpTools::destroyInstance();  // closes its kept-alive connections first
        srv.stop();
        thread.join();
        // Runs what is still queued, so that it does not turn up in the next test.
        yr::MainThreadQueue::instance().drain();
    }
    std::string url(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    static constexpr size_t kCap = 1000;
    httplib::Server srv;
    std::thread thread;
    int port = 0;
    std::mutex mu;
    std::condition_variable cv;
    bool released = false;
    // Atomic because a server thread counts while the test thread reads.
    std::atomic<int> plainHits{0};
    std::string tlsOk;  // where /to-tls points (under mu)
    HttpTools* http = nullptr;
    std::map<std::string, Reply> replies;
};

// Every request in flight at once; each reply comes back under its own tag.
TEST_F(HttpToolsTest, StatusAndBodyTheCallbackGets) {
    struct Case {
        std::string tag, url;
        int method;
        Reply want;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/x";
    // Three groups: answers passed on whatever their status, answers cut off by the timeout or the
    // cap, and requests or redirects refused for their scheme, address or method. The POST sends
    // no data, so its echo ends in empty brackets, and %20 arrives as a space.
    const std::vector<Case> cases = {
        {"get 200", url("/ok"), kTypeGet, {200, "hello"}},
        {"post, data in the query", url("/ok?a=1%202"), kTypePost, {200, "posted 1 2 []"}},
        {"404 keeps its body", url("/missing"), kTypeGet, {404, "nope"}},
        {"500 keeps its body", url("/fail"), kTypeGet, {500, "boom"}},
        {"redirect followed", url("/to-ok"), kTypeGet, {200, "hello"}},
        {"body exactly at the cap", url("/cap"), kTypeGet, {200, std::string(kCap, 'c')}},
        {"timeout", url("/hang"), kTypeGet, {0, ""}},
        {"refused port", refused, kTypeGet, {0, ""}},
        {"over the cap", url("/big"), kTypeGet, {0, ""}},
        {"over the cap, no length given", url("/big-chunked"), kTypeGet, {0, ""}},
        {"ftp refused", "ftp://127.0.0.1:" + std::to_string(port) + "/x", kTypeGet, {0, ""}},
        {"file refused", "file:///etc/hostname", kTypeGet, {0, ""}},
        {"redirect to ftp refused", url("/to-ftp"), kTypeGet, {0, ""}},
        {"not a url", "::", kTypeGet, {0, ""}},
        {"unknown method", url("/ok"), 7, {0, ""}},
    };
    for (const auto& c : cases) {
        http->send(c.url, c.method, c.tag, nullptr, 0);
        // Holds even for a malformed address or an unknown method, which could be turned down at
        // once: a caller never gets its reply before send returns.
        EXPECT_TRUE(replies.empty()) << c.tag << ": replied inside send";
    }
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == cases.size(); }));
    for (const auto& c : cases) EXPECT_EQ(replies[c.tag], c.want) << c.tag;
}

TEST_F(HttpToolsTest, PostBodyAndWhereRepliesGo) {
    const char data[] = "k=v";
    // The length is given as 3, so the literal's closing zero is not sent.
    http->send(url("/ok?a=x"), kTypePost, "first", data, 3);
    ASSERT_TRUE(pumpUntil([&] { return replies.count("first"); }));
    EXPECT_EQ(replies["first"], (Reply{200, "posted x [k=v]"}));
    std::vector<std::string> second;
    http->send(url("/ok"), kTypeGet, "second");
    // Replaced after the send: a reply goes to the callback in place when it is delivered, not to
    // the one set when the request was made.
    http->setReplyCallback(
        [&](int, const std::string& tag, const std::string&) { second.push_back(tag); });
    ASSERT_TRUE(pumpUntil([&] { return !second.empty(); }));
    EXPECT_EQ(second, std::vector<std::string>{"second"});
    EXPECT_FALSE(replies.count("second"));

    // A request of the native layer itself answers its own function only.
    std::vector<Reply> own;
    http->sendWithReply(url("/missing"), kTypeGet,
                        [&](int status, const std::string&, const std::string& body) {
                            own.push_back({status, body});
                        });
    EXPECT_TRUE(own.empty());
    ASSERT_TRUE(pumpUntil([&] { return !own.empty(); }));
    EXPECT_EQ(own, std::vector<Reply>{(Reply{404, "nope"})});
    // Still one entry, so the reply to sendWithReply did not reach the shared callback as well.
    EXPECT_EQ(second.size(), 1u);
}

// The host holds the network library until its first frame is shown: requests made before then
// (also to a tool made and destroyed while it waits) go out once it is, none lost.
TEST_F(HttpToolsTest, RequestsMadeBeforeTheFirstFrameGoOutOnceItIsShown) {
    // The fixture's tool was made with the gate open, so it has to go before the gate closes.
    HttpTools::destroyInstance();
    yr::StartupGate::close();
    // Made and destroyed while the gate is closed; this must neither block nor disturb the tool
    // made next.
    HttpTools::getInstance();
    HttpTools::destroyInstance();

    http = HttpTools::getInstance();
    ASSERT_NE(http, nullptr);
    // The new tool does not have the fixture's callback, so it is set again.
    http->setReplyCallback([this](int status, const std::string& tag, const std::string& body) {
        replies[tag] = {status, body};
    });
    http->send(url("/plain"), kTypeGet, "early");
    http->send(url("/ok"), kTypeGet, "early too");
    // Both requests were sent with the gate closed and go out only now.
    yr::StartupGate::open();
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies["early"], (Reply{200, "plain"}));
    EXPECT_EQ(replies["early too"], (Reply{200, "hello"}));
}

// A TLS server whose certificate nobody vouches for (self-signed) gets no request through.
TEST_F(HttpToolsTest, UnverifiedTlsPeerIsRefused) {
    // No caFile is set in this test, so nothing makes this certificate acceptable.
    testtls::SelfSigned self;
    httplib::SSLServer tls(self.cert(), self.key());
    ASSERT_TRUE(tls.is_valid());
    std::atomic<bool> served{false};
    tls.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("secret", "text/plain");
    });
    std::thread tlsThread;
    int tlsPort = startServer(tls, tlsThread);
    http->send("https://127.0.0.1:" + std::to_string(tlsPort) + "/ok", kTypeGet, "tls");
    // The outcome is kept and asserted only after the join. A fatal assertion returns at once, and
    // destroying a thread that is still joinable ends the program.
    bool replied = pumpUntil([&] { return replies.count("tls") > 0; });
    tls.stop();
    tlsThread.join();
    ASSERT_TRUE(replied);
    EXPECT_EQ(replies["tls"], (Reply{0, ""}));
    // Status 0 alone could also mean that an answer was thrown away; this shows that the request
    // never reached the handler.
    EXPECT_FALSE(served);
}

// A request made over https never follows a redirect to plain http; one made over http may
// go on to https.
TEST_F(HttpToolsTest, HttpsRequestsFollowHttpsRedirectsOnly) {
    testtls::SelfSigned ca;
    httplib::SSLServer tls(ca.cert(), ca.key());
    ASSERT_TRUE(tls.is_valid());
    std::thread tlsThread;
    std::string plain = url("/plain");
    tls.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secure", "text/plain");
    });
    tls.Get("/to-http",
            [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
    tls.Get("/to-https",
            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    // Starts the server as well. The scheme is left out, so that each case can put its own in
    // front.
    const std::string tlsBase = "://127.0.0.1:" + std::to_string(startServer(tls, tlsThread));
    {
        std::lock_guard<std::mutex> lock(mu);
        tlsOk = "https" + tlsBase + "/ok";
    }
    HttpTools::Settings s = http->settings();
    s.totalTimeoutMs = 10'000;
    // Makes the self-signed certificate its own authority, so a refusal below comes from the
    // redirect rule and not from the certificate.
    s.caFile = ca.pemFile();
    http->setSettings(s);
    // The address serves as the tag too. The upper-case scheme checks that the rule does not
    // depend on letter case.
    const std::pair<std::string, Reply> cases[] = {
        {"https" + tlsBase + "/ok", {200, "secure"}},
        {"https" + tlsBase + "/to-https", {200, "secure"}},
        {"https" + tlsBase + "/to-http", {0, ""}},
        {"HTTPS" + tlsBase + "/to-http", {0, ""}},
        {url("/to-tls"), {200, "secure"}},
    };
    for (const auto& [u, want] : cases) http->send(u, kTypeGet, u);
    bool replied = pumpUntil([&] { return replies.size() == std::size(cases); });
    HttpTools::destroyInstance();  // closes its kept-alive connections first
    tls.stop();
    tlsThread.join();
    ASSERT_TRUE(replied);
    for (const auto& [u, want] : cases) EXPECT_EQ(replies[u], want) << u;
    // The refused redirects did not even contact the plain server; a reply of 0 would not show
    // that.
    EXPECT_EQ(plainHits, 0);
}

// Failure lines quote the tag and address of a request escaped: they stay one line each.
TEST_F(HttpToolsTest, FailureLogEscapesTagAndAddress) {
    yr::LogCapture logs;
    const std::string base = "http://127.0.0.1:" + std::to_string(testnet::closedPort());
    // Line breaks in both the tag and the path; written raw, the tag would start a log line that
    // looks like one of the tool's own.
    http->send(base + "/a\nb", kTypeGet, "t\n[http] forged");
    ASSERT_TRUE(pumpUntil([&] { return replies.size() == 1; }));
    for (const auto& line : logs.lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The log holds a backslash and the letter n in place of each line break.
    EXPECT_TRUE(logs.contains("tag=t\\n[http] forged url=" + base + "/a\\nb failed"));
}

TEST_F(HttpToolsTest, FailureLogShowsTheUrlWithoutItsQuery) {
    yr::LogCapture logs;
    const std::string base = "http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/path";
    http->send(base + "?account=secret-name&sign=abc", kTypeGet, "t");
    ASSERT_TRUE(pumpUntil([&] { return replies.count("t"); }));
    // The address up to the query is still logged, so a failure can be traced; account and sign
    // must not appear.
    EXPECT_TRUE(logs.contains(base));
    EXPECT_FALSE(logs.contains("secret-name"));
    EXPECT_FALSE(logs.contains("sign="));
}

TEST_F(HttpToolsTest, DestroyDropsRepliesInFlightAndANewToolReadsTheConfig) {
    // One request may finish at any moment and the other cannot finish by itself, so destruction
    // meets both kinds.
    http->send(url("/ok"), kTypeGet, "late");
    http->send(url("/hang"), kTypeGet, "hanging");
    HttpTools::destroyInstance();  // joins the worker, even with a request hanging
    // Runs whatever the worker queued before it ended; even such a reply must not reach the
    // callback of a destroyed tool.
    yr::MainThreadQueue::instance().drain();
    EXPECT_TRUE(replies.empty());
    HttpTools* again = HttpTools::getInstance();
    ASSERT_NE(again, nullptr);
    // Back at 30 seconds instead of the fixture's 400 ms: settings belong to one tool and do not
    // pass to the next.
    EXPECT_EQ(again->settings().totalTimeoutMs, 30'000);

    // A new tool takes the timeouts of the build configuration.
    GameConfigData cfg;
    cfg.httpConnectTimeoutSec = 3;
    cfg.httpTimeoutSec = 7;
    // Set before the next tool is made, because a tool takes its timeouts from the configuration
    // at creation.
    YRGameConfig::getInstance()->setData(cfg);
    HttpTools::destroyInstance();
    // A copy, so the configuration can be put back to its defaults before the checks.
    HttpTools::Settings s = HttpTools::getInstance()->settings();
    YRGameConfig::getInstance()->setData({});
    // Seconds in the configuration, milliseconds in the tool: 3 becomes 3000 and 7 becomes 7000.
    EXPECT_EQ(s.connectTimeoutMs, 3000);
    EXPECT_EQ(s.totalTimeoutMs, 7000);
    // 16 MiB, the cap of a tool whose settings nobody changed.
    EXPECT_EQ(s.maxBodyBytes, size_t(16) << 20);
}

}  // namespace
