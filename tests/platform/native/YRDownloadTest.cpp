/*
 * Runs YRDownload against real HTTP and HTTPS servers on the loopback address and checks the
 * events it reports, the files it leaves and what it logs. Each download works in the background,
 * and its callbacks arrive through the process-wide MainThreadQueue, so a test has to drain that
 * queue before it sees any event. The server can hold a response until it is released, which lets
 * the stop tests act at a known point of a transfer.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

#include "VdxTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRDownload.h"
#include "tests/platform/native/TestTls.h"

namespace {

namespace fs = std::filesystem;
using yr::YRDownload;

// Gives the hex MD5 in the form addPackageUrl takes, computed with OpenSSL directly and not with
// the downloader.
std::string md5Hex(const std::string& data) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), d, &n, EVP_md5(), nullptr);
    return yr::vdx::toHex(d, n);
}

// One delegate callback as received. The meaning of "whole" depends on the code: the total size
// for kOnAllFilesSize, the bytes so far for kOnProgress and the error number for kOnError.
struct Event {
    int code;
    int64_t whole;
    std::string text;
};

// A loopback server with fixed files, redirects and one held response.
class Server {
  public:
    // All routes are registered before the listening thread starts, so the handler tables do not
    // change while requests are served.
    Server() {
        files_["/a.vdx"] = std::string(300000, 'a');
        files_["/b.vdx"] = std::string(120000, 'b');
        for (const auto& [path, body] : files_) {
            // The handler keeps its own copy of the body, so serving threads never touch the
            // files_ map.
            std::string b = body;
            srv_.Get(path, [b](const httplib::Request&, httplib::Response& res) {
                res.set_content(b, "application/octet-stream");
            });
        }
        srv_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        srv_.Get("/to-a", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/a.vdx");
        });
        // Announces 100 bytes and sends 5000.
        srv_.Get("/grows.vdx", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(req.method == "HEAD" ? 100 : 5000, 'g'),
                            "application/octet-stream");
        });
        // The size request that never ends until released.
        srv_.Get("/slowhead.vdx", [this](const httplib::Request& req, httplib::Response& res) {
            // The library also sends HEAD requests to Get handlers. The flag is set before the
            // wait, so a test can tell that the request has arrived and is being held.
            if (req.method == "HEAD") {
                headArrived = true;
                std::unique_lock<std::mutex> lock(mu_);
                cv_.wait(lock, [this] { return released_; });
            }
            res.set_content("s", "application/octet-stream");
        });
        srv_.Get("/plain.vdx", [this](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_content("plain", "application/octet-stream");
        });
        srv_.Get("/held.vdx", [this](const httplib::Request&, httplib::Response& res) {
            // Announces 1 MiB but sends 4096 bytes and then waits, which leaves the client in the
            // middle of a transfer. Returning false ends the response as incomplete.
            res.set_content_provider(1 << 20, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         std::unique_lock<std::mutex> lock(mu_);
                                         std::string chunk(4096, 'h');
                                         sink.write(chunk.data(), chunk.size());
                                         cv_.wait(lock, [this] { return released_; });
                                         return false;
                                     });
        });
        // Binding happens before the thread starts, so the port is known and url() can be used as
        // soon as the constructor returns.
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        while (!srv_.is_running()) std::this_thread::yield();
    }
    ~Server() {
        // Handlers that still wait have to be let go first; otherwise stopping the server and
        // joining its thread would hang on them.
        release();
        srv_.stop();
        thread_.join();
    }
    // The flag stays set, so later requests to the held routes no longer wait. It changes under
    // the same mutex the waits use, so a wake-up cannot get lost between a handler's check and its
    // wait.
    void release() {
        std::lock_guard<std::mutex> lock(mu_);
        released_ = true;
        cv_.notify_all();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Looking up an unknown path would add an empty entry, so callers pass the registered paths.
    const std::string& file(const std::string& path) { return files_[path]; }
    // These two are written on server threads and read by the test, hence the atomics.
    std::atomic<int> plainHits{0};
    std::atomic<bool> headArrived{false};

  private:
    httplib::Server srv_;
    std::map<std::string, std::string> files_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
};

class DownloadTest : public ::testing::Test {
  protected:
    // The queue outlives each test. Draining it on both sides keeps a leftover callback from
    // running in the next test, where the event vector it refers to is gone.
    void SetUp() override { yr::MainThreadQueue::instance().drain(); }
    void TearDown() override { yr::MainThreadQueue::instance().drain(); }

    // The delegate keeps a reference to the vector, so the vector has to outlive the download and
    // its queued callbacks. Tests declare it before the download for that reason.
    std::unique_ptr<YRDownload> make(std::vector<Event>& events) {
        auto d = YRDownload::create();
        d->setConnectionTimeout(2);
        d->setStoragePath(f.dir.string());
        d->setDelegate(std::make_unique<yr::YRDownloadDelegate>(
            [&events](int code, int64_t whole, const std::string& text, double) {
                events.push_back({code, whole, text});
            }));
        return d;
    }
    // Drains the main-thread queue until the download has ended (bounded wait, no timers).
    static void finish(YRDownload& d) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Both conditions are needed: the worker may have ended while its last events still wait
        // in the queue. The deadline keeps a stuck download from blocking the whole run, and the
        // checks that follow then fail.
        while ((d.isRunning() || yr::MainThreadQueue::instance().pending() > 0) &&
               std::chrono::steady_clock::now() < deadline) {
            yr::MainThreadQueue::instance().waitFor(20000);
            yr::MainThreadQueue::instance().drain();
        }
        yr::MainThreadQueue::instance().drain();
    }
    // Drops progress and speed events, because how many of them come depends on timing. What
    // remains is a sequence that can be compared exactly.
    static std::vector<int> codes(const std::vector<Event>& ev) {
        std::vector<int> out;
        for (const auto& e : ev)
            if (e.code != yr::kOnProgress && e.code != yr::kOnDownloadSpeed) out.push_back(e.code);
        return out;
    }

    VdxFixtureFiles f{"dl"};
    Server server;
};

TEST_F(DownloadTest, EventsComeInOrderAndFilesLandUnderTheGivenNames) {
    std::vector<Event> ev;
    auto d = make(ev);
    ASSERT_TRUE(
        d->addPackageUrl(server.url("/a.vdx"), md5Hex(server.file("/a.vdx")), "base_1_pvr.vdx"));
    // The same content reached through a redirect and stored under another name.
    ASSERT_TRUE(d->addPackageUrl(server.url("/to-a"), md5Hex(server.file("/a.vdx")), "again.vdx"));
    ASSERT_TRUE(
        d->addPackageUrl(server.url("/b.vdx?sig=abc"), md5Hex(server.file("/b.vdx")), "p.vdx"));
    d->startDownload();
    finish(*d);
    using namespace yr;
    EXPECT_EQ(codes(ev), (std::vector<int>{kOnAllFilesSize, kOnFilesize, kOnSuccess, kOnFilesize,
                                           kOnSuccess, kOnFilesize, kOnSuccess, kOnComplete}));
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.front().code, kOnAllFilesSize) << "the total comes before any progress";
    // Two files of 300000 bytes and one of 120000 make 720000; the redirected file counts with the
    // size of its target.
    EXPECT_EQ(ev.front().whole, 720000);
    int64_t last = 0;
    for (const auto& e : ev)
        if (e.code == kOnProgress) {
            // Progress runs over all files together: it must not fall back when the next file
            // starts, and it has to end at the announced total.
            EXPECT_GE(e.whole, last);
            last = e.whole;
        }
    EXPECT_EQ(last, 720000);
    EXPECT_EQ(readFileBytes(f.path("base_1_pvr.vdx")), server.file("/a.vdx"));
    EXPECT_EQ(readFileBytes(f.path("again.vdx")), server.file("/a.vdx"));
    EXPECT_EQ(readFileBytes(f.path("p.vdx")), server.file("/b.vdx"));
    // Data is gathered under a .part name, and none of those may remain after success.
    for (const auto& e : fs::directory_iterator(f.dir))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
}

TEST_F(DownloadTest, FailuresGiveOneErrorAndLeaveNoFileUnderTheName) {
    struct Case {
        const char* what;
        std::string url, md5, dir;
        int error;
    };
    std::string goodMd5 = md5Hex(server.file("/a.vdx"));
    // A regular file where a folder is expected makes the "unwritable" case fail for root too,
    // which a permission bit would not.
    writeFileBytes(f.path("plainfile"), "x");
    // Each row is built to fail for one reason. The "more than announced" row passes the MD5 of
    // all 5000 bytes, so the checksum would match and the announced size of 100 is what stops it.
    // The last row carries a token in its query to check that it stays out of the log.
    const Case cases[] = {
        {"md5 mismatch", server.url("/a.vdx"), md5Hex("other"), f.dir.string(), yr::kMd5Mismatch},
        {"unwritable folder", server.url("/a.vdx"), goodMd5, f.path("plainfile") + "/sub",
         yr::kCreateFile},
        {"missing folder", server.url("/a.vdx"), goodMd5, f.path("no/such/dir"), yr::kCreateFile},
        {"status 404", server.url("/none.vdx"), goodMd5, f.dir.string(), yr::kHttpStatus},
        {"redirect to file://", server.url("/to-file"), goodMd5, f.dir.string(), yr::kRefused},
        {"more than announced", server.url("/grows.vdx"), md5Hex(std::string(5000, 'g')),
         f.dir.string(), yr::kRefused},
        {"nothing listening", "http://127.0.0.1:1/a.vdx?token=secret", goodMd5, f.dir.string(),
         yr::kNetworkError},
    };
    for (const auto& c : cases) {
        std::vector<Event> ev;
        auto d = make(ev);
        // Replaces the folder that make() has set.
        d->setStoragePath(c.dir);
        ASSERT_TRUE(d->addPackageUrl(c.url, c.md5, "x.vdx")) << c.what;
        // Capturing starts before the download, so the lines of the whole run are searched for the
        // token.
        yr::LogCapture logs;
        d->startDownload();
        finish(*d);
        auto got = codes(ev);
        ASSERT_EQ(got.size(), 3u) << c.what;  // total, file name, error; never complete
        EXPECT_EQ(got[2], yr::kOnError) << c.what;
        // The error number travels in the field that otherwise holds sizes, and the error has to
        // be the very last event.
        EXPECT_EQ(ev.back().whole, c.error) << c.what;
        EXPECT_FALSE(fs::exists(c.dir + "/x.vdx")) << c.what;
        EXPECT_FALSE(fs::exists(c.dir + "/x.vdx.part")) << c.what;
        EXPECT_FALSE(logs.contains("secret")) << c.what;
    }
}

// An https download is never redirected to plain http (neither its size request nor the file).
TEST_F(DownloadTest, HttpsDownloadsFollowHttpsRedirectsOnly) {
    testtls::SelfSigned ca;
    httplib::SSLServer tls(ca.cert(), ca.key());
    ASSERT_TRUE(tls.is_valid());
    const std::string body = "secure";
    const std::string plain = server.url("/plain.vdx");
    // The handler refers to the local body, which is fine because the server thread is joined
    // before the test returns.
    tls.Get("/s.vdx", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    tls.Get("/to-https",
            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/s.vdx"); });
    tls.Get("/to-http",
            [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread tlsThread([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    // The redirect to http still gives the total and the file name event. The error comes when the
    // file's own turn comes.
    const struct {
        std::string path;
        std::vector<int> codes;
    } cases[] = {
        {"/to-https", {yr::kOnAllFilesSize, yr::kOnFilesize, yr::kOnSuccess, yr::kOnComplete}},
        {"/to-http", {yr::kOnAllFilesSize, yr::kOnFilesize, yr::kOnError}},
    };
    for (const auto& c : cases) {
        std::vector<Event> ev;
        auto d = make(ev);
        // The certificate is its own CA, so the client must be told to trust it before it can
        // connect.
        d->setCaFile(ca.pemFile());
        ASSERT_TRUE(d->addPackageUrl(base + c.path, md5Hex(body), "s.vdx"));
        d->startDownload();
        finish(*d);
        EXPECT_EQ(codes(ev), c.codes) << c.path;
        if (c.codes.back() == yr::kOnError) {
            EXPECT_EQ(ev.back().whole, yr::kRefused) << c.path;
        }
    }
    tls.stop();
    tlsThread.join();
    // Both downloads use the name s.vdx. The refused second one must leave the file of the first
    // untouched.
    EXPECT_EQ(readFileBytes(f.path("s.vdx")), body);
    // The counter goes up for HEAD and GET alike, so zero shows that not even the size request
    // followed the redirect.
    EXPECT_EQ(server.plainHits, 0);
}

// Server-supplied names and addresses reach the log escaped, one line each.
TEST_F(DownloadTest, RefusedServerTextsAreLoggedEscaped) {
    // Neither download is started: both refusals come from addPackageUrl itself.
    yr::LogCapture logs;
    auto d = YRDownload::create();
    EXPECT_FALSE(d->addPackageUrl("http://127.0.0.1/x.vdx", "00", "a/b\n[download] forged"));
    EXPECT_FALSE(d->addPackageUrl("ftp://h/\r\x1b[2J", "00", "x.vdx"));
    // A raw newline in the name would start a second log line that looks like the program's own,
    // and the escape character could drive a terminal. In the log they have to appear as visible
    // text, such as \n and \x1B.
    for (const auto& line : logs.lines()) {
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
    }
    EXPECT_TRUE(logs.contains("not a plain file name: a/b\\n[download] forged"));
    EXPECT_TRUE(logs.contains("not an http or https URL: ftp://h/\\r\\x1B[2J"));
}

TEST_F(DownloadTest, RefusesUrlsAndNamesThatAreNotPlain) {
    struct Case {
        std::string url, name;
    };
    // Each row pairs one bad value with a good one, so a refusal can be put down to the URL or to
    // the name.
    const Case cases[] = {{"file:///etc/passwd", "x.vdx"},
                          {"ftp://127.0.0.1/x.vdx", "x.vdx"},
                          {"gopher://h/x", "x.vdx"},
                          {"http://h/x vdx", "x.vdx"},
                          {"", "x.vdx"},
                          {"http://127.0.0.1/x.vdx", "../x.vdx"},
                          {"http://127.0.0.1/x.vdx", "a/b.vdx"},
                          {"http://127.0.0.1/x.vdx", "a\\b.vdx"},
                          {"http://127.0.0.1/x.vdx", ""},
                          {"http://127.0.0.1/x.vdx", ".."}};
    auto d = YRDownload::create();
    for (const auto& c : cases)
        EXPECT_FALSE(d->addPackageUrl(c.url, "00", c.name)) << c.url << " " << c.name;
    // The scheme is matched without regard to case. Nothing is requested, as the download is not
    // started.
    EXPECT_TRUE(d->addPackageUrl("HTTPS://example.invalid/x.vdx", "00", "x.vdx"));
    // The log form of a URL drops the whole query, where credentials may be.
    EXPECT_EQ(YRDownload::urlForLog("http://h/p?user=a&pw=b"), "http://h/p");
}

// A stop while the sizes are asked for ends the download at once, without waiting for the server.
TEST_F(DownloadTest, AStopInTheSizePassEndsTheDownload) {
    std::vector<Event> ev;
    auto d = make(ev);
    ASSERT_TRUE(d->addPackageUrl(server.url("/slowhead.vdx"), "00", "s.vdx"));
    d->startDownload();
    // Waits until the server really holds the size request; a stop before that point would not
    // test the case. The number of rounds is limited so a failure cannot hang the test.
    for (int i = 0; i < 400 && !server.headArrived; ++i)
        yr::MainThreadQueue::instance().waitFor(5000);
    ASSERT_TRUE(server.headArrived);
    auto before = std::chrono::steady_clock::now();
    d->stopDownLoad();
    d.reset();  // joins the worker
    // The server is still holding its answer here, so a worker that waited for it could not have
    // been joined in time.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    yr::MainThreadQueue::instance().drain();
    // Even the total must not be reported, because the size pass never finished.
    EXPECT_TRUE(ev.empty());
    server.release();
}

TEST_F(DownloadTest, StopReturnsAtOnceTwiceAndNoEventOfItReachesTheNextDownload) {
    std::vector<Event> ev;
    auto d = make(ev);
    ASSERT_TRUE(d->addPackageUrl(server.url("/held.vdx"), "00", "held.vdx"));
    d->startDownload();
    // Wait until the transfer is under way (its file name event is queued).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Unlike finish(), this loop leaves the download running and returns once the two opening
    // events are in.
    while (codes(ev).size() < 2 && std::chrono::steady_clock::now() < deadline) {
        yr::MainThreadQueue::instance().waitFor(20000);
        yr::MainThreadQueue::instance().drain();
    }
    ASSERT_EQ(codes(ev), (std::vector<int>{yr::kOnAllFilesSize, yr::kOnFilesize}));
    auto t0 = std::chrono::steady_clock::now();
    d->stopDownLoad();
    // A second stop must do nothing harmful. Both have to return within 100 ms while the server
    // still holds the response, so stopping cannot wait for the transfer.
    d->stopDownLoad();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    server.release();
    // This empties what was already delivered. A late event of the stopped download would still
    // arrive during finish() and break the exact sequence checked below.
    ev.clear();
    // The same object is used again. The sequence below has room for one file, so the stopped
    // held.vdx must not be fetched again.
    ASSERT_TRUE(d->addPackageUrl(server.url("/b.vdx"), md5Hex(server.file("/b.vdx")), "b.vdx"));
    d->startDownload();
    finish(*d);
    EXPECT_EQ(codes(ev), (std::vector<int>{yr::kOnAllFilesSize, yr::kOnFilesize, yr::kOnSuccess,
                                           yr::kOnComplete}));
    for (const auto& e : ev) EXPECT_NE(e.text, "held.vdx");
    EXPECT_FALSE(fs::exists(f.path("held.vdx")));
    EXPECT_FALSE(fs::exists(f.path("held.vdx.part")));
}

}  // namespace
