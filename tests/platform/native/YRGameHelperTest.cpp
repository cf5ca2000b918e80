/*
 * Tests the file jobs, folder helpers, codecs and client update of YRGameHelper in a temporary
 * folder named after the process id. A file job has two stages: waitForFileWork lets the disk work
 * end, and draining MainThreadQueue then runs the completions on the test's thread. The file tests
 * keep that order before they look at counters, because a drain made too early could miss
 * completions not yet queued. The shared config points dataDir into the same folder and is emptied
 * again after each test.
 */
#include "platform/native/YRGameHelper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRGameConfig.h"

namespace fs = std::filesystem;

namespace {

// Reads raw bytes up to the end of the file. A file that cannot be opened also gives "", so only a
// comparison with non-empty text proves that the file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is closed before the call returns and a job started next
// sees the whole content.
void writeText(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

class YRGameHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("yrhelper-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameConfigData d;
        d.dataDir = (dir / "data").string();
        YRGameConfig::getInstance()->setData(d);
        // Runs whatever an earlier test left in the queue, so that it cannot run in the middle of
        // this one.
        yr::MainThreadQueue::instance().drain();
    }
    void TearDown() override {
        // The order matters: jobs must end before their folder is removed, and the completions
        // they queued must run here and not in a later test.
        YRGameHelper::waitForFileWork();
        yr::MainThreadQueue::instance().drain();
        fs::remove_all(dir);
        YRGameConfig::getInstance()->setData({});
    }
    // Files in the folder whose name holds ".tmp-" (left-over temporaries).
    int temporaries(const fs::path& folder) {
        int n = 0;
        // Looks at direct entries only, not at subfolders. Each comparison adds 0 or 1 to the
        // count.
        for (auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }
    fs::path dir;
};

TEST_F(YRGameHelperTest, FileOpsCallBackOncePerFileOnTheMainThreadAfterTheWork) {
    // Each source is 3 MiB of 'x' plus its own digit, so a truncated copy or two mixed-up copies
    // would show in the content check.
    std::string big(3 << 20, 'x');
    for (int i = 0; i < 5; ++i) writeText(dir / ("src" + std::to_string(i)), big + char('0' + i));
    writeText(dir / "moveme", "moved");
    writeText(dir / "deleteme", "gone");

    std::map<std::string, int> calls;
    bool offMainThread = false;
    auto main = std::this_thread::get_id();
    // Builds a completion for one job. The inner lambda copies name, since the outer parameter is
    // gone once done returns, but refers to the counters, which outlive the drain below.
    auto done = [&](std::string name) {
        return [&, name] {
            calls[name]++;
            offMainThread |= std::this_thread::get_id() != main;
        };
    };
    for (int i = 0; i < 5; ++i) {
        auto n = std::to_string(i);
        YRGameHelper::copyResouce((dir / ("src" + n)).string(), (dir / ("dst" + n)).string(),
                                  done("copy" + n));
    }
    YRGameHelper::moveFile((dir / "moveme").string(), (dir / "moved").string(), done("move"));
    YRGameHelper::deleteFile((dir / "deleteme").string(), done("delete"));
    YRGameHelper::deleteFile((dir / "never-there").string(), done("delete-missing"));
    YRGameHelper::copyResouce((dir / "no-source").string(), (dir / "dst-x").string(),
                              done("copy-missing"));
    YRGameHelper::waitForFileWork();
    // All the disk work is over at this point, so an empty map shows that finishing a job does not
    // by itself run its completion.
    EXPECT_TRUE(calls.empty()) << "completions run only from the main-thread queue";

    yr::MainThreadQueue::instance().drain();
    EXPECT_FALSE(offMainThread);
    // Five copies, one move, two deletes and one copy without a source make nine. The jobs on
    // missing files call back as well.
    EXPECT_EQ(calls.size(), 9u);
    for (auto& [name, n] : calls) EXPECT_EQ(n, 1) << name;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(readAll(dir / ("dst" + std::to_string(i))), big + char('0' + i));
    EXPECT_EQ(readAll(dir / "moved"), "moved");
    EXPECT_FALSE(fs::exists(dir / "moveme"));
    EXPECT_FALSE(fs::exists(dir / "deleteme"));
    EXPECT_FALSE(fs::exists(dir / "dst-x"));
    EXPECT_EQ(temporaries(dir), 0);
}

TEST_F(YRGameHelperTest, CopyReplacesTheTargetByRenameNeverWritingIntoIt) {
    writeText(dir / "new", "new content");
    writeText(dir / "target", "old content");
    // An open handle on the old target keeps reading the old file: the copy did not write into
    // it, it renamed a complete new file over the name.
    int oldFd = ::open((dir / "target").c_str(), O_RDONLY);
    ASSERT_GE(oldFd, 0);
    int calls = 0;
    YRGameHelper::copyResouce((dir / "new").string(), (dir / "target").string(), [&] { ++calls; });
    YRGameHelper::waitForFileWork();
    yr::MainThreadQueue::instance().drain();
    char buf[64] = {};
    ssize_t n = ::pread(oldFd, buf, sizeof buf, 0);
    ::close(oldFd);
    // pread gives -1 on failure, which would turn into a huge length, hence the clamp to 0.
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "old content");
    EXPECT_EQ(readAll(dir / "target"), "new content");

    // A failed copy leaves the old target whole and no temporary behind.
    yr::LogCapture log;
    YRGameHelper::copyResouce((dir / "missing").string(), (dir / "target").string(),
                              [&] { ++calls; });
    YRGameHelper::waitForFileWork();
    yr::MainThreadQueue::instance().drain();
    // The failed copy called back too, so a completion means the job has ended and not that it
    // succeeded.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readAll(dir / "target"), "new content");
    EXPECT_EQ(temporaries(dir), 0);
    EXPECT_TRUE(log.contains("copy failed"));
}

TEST_F(YRGameHelperTest, StorageFolderAndCodecs) {
    std::string ext = YRGameHelper::getExtStoragePath();
    // SetUp itself creates only the parent folder, so the check below shows that the data folder
    // is made by the code under test.
    EXPECT_EQ(ext, (dir / "data").string() + "/");
    EXPECT_TRUE(YRGameHelper::isDirExist(ext));
    EXPECT_GT(YRGameHelper::getRomFreeSpace(), 0);
    // One call creates the missing parents a and a/b as well.
    EXPECT_TRUE(YRGameHelper::createDir(ext + "a/b/c"));
    EXPECT_TRUE(YRGameHelper::isDirExist(ext + "a/b/c"));
    EXPECT_FALSE(YRGameHelper::isDirExist(ext + "a/b/c/d"));

    using namespace std::string_literals;
    // These pairs hold in both directions. Letters, digits and -._~ stay as they are, and every
    // other byte becomes % with two upper-case hex digits, so the three UTF-8 bytes of 张 give
    // three escapes. The s suffix keeps the leading zero byte, at which a plain C string would
    // end.
    struct Coded {
        std::string plain, coded;
    } encoded[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d/张", "a%20b%26c%3Dd%2F%E5%BC%A0"},
        {"\0\x7f\xff"s, "%00%7F%FF"},
        {"!*'();:@&=+$,/?#[]%", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D%25"},
    };
    for (const auto& c : encoded) {
        EXPECT_EQ(YRGameHelper::urlEncode(c.plain), c.coded);
        EXPECT_EQ(YRGameHelper::urlDecode(c.coded), c.plain);
    }
    // These inputs are only decoded, since encoding the result would not give them back.
    // Lower-case hex is accepted, a plus stays a plus, and a % without two hex digits behind it is
    // kept. In "%%41" the first % is followed by "%4", so it stays, and then %41 becomes A, giving
    // "%A".
    struct Decoded {
        const char* coded;
        std::string plain;
    } decoded[] = {
        {"%E5%BC%A0%20san%2B1+x", "张 san+1+x"},
        {"%e5%bc%a0", "张"},
        {"%41%4a%4A", "AJJ"},
        {"a%00b", "a\0b"s},
        {"100%", "100%"},
        {"%", "%"},
        {"%4", "%4"},
        {"%4g", "%4g"},
        {"%G1", "%G1"},
        {"%%41", "%A"},
        {"+%2B", "++"},
    };
    for (const auto& c : decoded) EXPECT_EQ(YRGameHelper::urlDecode(c.coded), c.plain) << c.coded;
    EXPECT_EQ(YRGameHelper::base64Encode(""), "");
    // One byte fills two characters and needs two '=' as padding. The nine bytes of the next case
    // split evenly into three groups and need none.
    EXPECT_EQ(YRGameHelper::base64Encode("f"), "Zg==");
    EXPECT_EQ(YRGameHelper::base64Encode("Linux 6.1"), "TGludXggNi4x");
    EXPECT_EQ(YRGameHelper::getClientVersion(), "1.0.0.0");
    EXPECT_EQ(YRGameHelper::getCurrentNetWork(), YRGameHelper::kWifi);
}

TEST_F(YRGameHelperTest, UpdateClientReportsAFailedDownloadLater) {
    std::vector<std::pair<std::string, int>> got;
    YRGameHelper::setAppCallback([&](const std::string& tag, int state) {
        got.emplace_back(tag, state);
    });
    yr::LogCapture log;
    YRGameHelper::updateClient("http://example.invalid/app.apk?token=secret", "1.2.0.0", true);
    // The failure is not reported from inside the call; it waits in the queue until the drain.
    EXPECT_TRUE(got.empty());
    yr::MainThreadQueue::instance().drain();
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"appDownloadState", 3}}));
    // The query part of the download address must not reach the log.
    EXPECT_FALSE(log.contains("secret"));
    // The callback refers to the local vector got, so it has to be removed before this function
    // returns.
    YRGameHelper::setAppCallback(nullptr);
}

}  // namespace
