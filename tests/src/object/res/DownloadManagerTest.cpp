// Moving downloaded packages into place, and stopping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/VdxUtils.h"
#include "src/object/res/DownloadManager.h"

namespace {

namespace fs = std::filesystem;
using Item = ResManager::DownloadItem;

// Works on real files in a temporary folder: packages in place lie at its top and downloads in
// "download". Items are put into the manager without a transfer, then moved, and the package
// manager is asked which version ended up in place.
class DownloadManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("dlm-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "download");
        GameConfigData config;
        config.dataDir = dir.string();
        YRGameConfig::getInstance()->setData(config);
        // A new key pair for each test: `package` signs with the secret half, and the package
        // manager is given the matching public half.
        yr::vdx::generateKeyPair(pk, sk);
        pm()->reset();
        pm()->setPublicKey(pk);
        pm()->setStoragePath(dir.string());
        yr::Director::getInstance().setClock(&clock);
        dm = std::make_unique<DownloadManager>();
        dm->setDownloadPath((dir / "download").string());
    }
    void TearDown() override {
        // The order matters. The manager goes first, then the file worker is waited for and its
        // posted results are run, and only then are the clock and the folder removed, so no late
        // file work meets a deleted folder.
        dm.reset();
        YRGameHelper::waitForFileWork();
        yr::MainThreadQueue::instance().drain();
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
        pm()->reset();
        YRGameConfig::getInstance()->setData({});
        fs::remove_all(dir);
    }
    static yr::YRPackageManager* pm() { return yr::YRPackageManager::Instance(); }
    void package(const fs::path& path, const std::string& name, const std::string& version) {
        std::vector<yr::vdx::Source> src{
            {"x", [v = version] { return std::optional<std::string>(v); }}};
        yr::vdx::BuildOptions o;
        o.name = name;
        o.mainVersion = 1;
        o.subVersion = *VdxUtils::toVersionCount(version);
        std::string err;
        ASSERT_TRUE(yr::vdx::buildPackage(src, o, sk, path.string(), &err)) << err;
    }
    // The items as a download would hold them; nothing is fetched (the transfer is stopped).
    void hold(const std::vector<Item>& items) {
        // Stopping ends the transfer but keeps the list of items, and that list is what the move
        // works on.
        dm->startDownloadURL(items);
        dm->stop();
    }
    DownloadManager::MoveResult move() {
        std::optional<DownloadManager::MoveResult> got;
        dm->moveDownloadedFile([&](DownloadManager::MoveResult r) { got = std::move(r); });
        // The result may need several rounds between the file worker and the main queue. The limit
        // of 100 turns a callback that never comes into a failed check instead of an endless loop.
        for (int i = 0; i < 100 && !got; ++i) {
            YRGameHelper::waitForFileWork();
            yr::MainThreadQueue::instance().drain();
        }
        EXPECT_TRUE(got);
        return got.value_or(DownloadManager::MoveResult{});
    }

    fs::path dir;
    yr::vdx::PublicKey pk{};
    yr::vdx::SecretKey sk{};
    yr::ManualClock clock;
    std::unique_ptr<DownloadManager> dm;
};

// The flag in each item decides, not the file name: "base_fix.vdx" has it false and stays in the
// download folder. The result lists the name in place, "base.vdx", not the downloaded file's name.
TEST_F(DownloadManagerTest, OnlyItemsBuiltAsPackagesAreMoved) {
    hold({{"http://127.0.0.1:9/a", "0", "base_0.1.7.0_pvr.vdx", true},
          {"http://127.0.0.1:9/b", "0", "download//base_fix.vdx", false}});
    package(dir / "base.vdx", "base.vdx", "0.1.6.0");
    package(dir / "download/base_0.1.7.0_pvr.vdx", "base.vdx", "0.1.7.0");
    std::ofstream(dir / "download/base_fix.vdx") << "patch";
    auto r = move();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.moved, std::vector<std::string>{"base.vdx"});
    EXPECT_TRUE(fs::exists(dir / "download/base_fix.vdx"));
    EXPECT_EQ(pm()->addPackageName("base.vdx").subVersion, *VdxUtils::toVersionCount("0.1.7.0"));
}

TEST_F(DownloadManagerTest, AnOlderPackageMovesOnlyOnADeleteKeyAndFailuresAreReported) {
    struct Case {
        const char* what;
        bool allowOlder, downloaded;
        bool ok;
        std::vector<std::string> moved;
        const char* inPlace;
    };
    const Case cases[] = {
        {"older, no delete key", false, true, false, {}, "0.1.6.0"},
        {"older, delete key", true, true, true, {"base.vdx"}, "0.1.5.0"},
        {"the file is not there", false, false, false, {}, "0.1.6.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The version check at the end of a row mounts base.vdx, so it is released before the next
        // row replaces the file.
        pm()->releaseLoadPackage();
        dm->setAllowOlder(c.allowOlder);
        hold({{"http://127.0.0.1:9/a", "0", "base_0.1.5.0_pvr.vdx", true}});
        package(dir / "base.vdx", "base.vdx", "0.1.6.0");
        if (c.downloaded) package(dir / "download/base_0.1.5.0_pvr.vdx", "base.vdx", "0.1.5.0");
        auto r = move();
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.moved, c.moved);
        EXPECT_EQ(pm()->addPackageName("base.vdx").subVersion,
                  *VdxUtils::toVersionCount(c.inPlace));
    }
}

// A list without packages has nothing for the file worker, so the callback runs inside the call
// itself. The downloader must survive that call and goes away on the next tick.
TEST_F(DownloadManagerTest, APatchOnlyListMovesNothingAndStopsOnTheNextFrame) {
    hold({{"http://127.0.0.1:9/b", "0", "download//p.vdx", false}});
    dm->startDownloadURL({{"http://127.0.0.1:9/b", "0", "download//p.vdx", false}});
    ASSERT_TRUE(dm->isDownload());
    std::optional<DownloadManager::MoveResult> got;
    dm->moveDownloadedFile([&](DownloadManager::MoveResult r) { got = r; });
    ASSERT_TRUE(got);  // at once
    EXPECT_TRUE(got->moved.empty());
    EXPECT_TRUE(dm->downloader());
    yr::Director::getInstance().tick(0);
    EXPECT_FALSE(dm->downloader());
    EXPECT_FALSE(dm->isDownload());
    dm->stop();  // a second stop finds nothing
    // The list outlives the stop and holds one entry although the same item was started twice.
    EXPECT_EQ(dm->getDownloadList(), std::vector<std::string>{"download//p.vdx"});
}

// What a kill leaves (partial downloads, packages never moved in, split patch sections,
// unfinished merges) is gone
// before the next download; the packages in place and other files stay.
TEST_F(DownloadManagerTest, AStartSweepsWhatAKilledRunLeft) {
    // Leftovers in both folders, mixed with three files that must survive: the two packages in
    // place and the whole patch p1.vdx, whose split sections go.
    for (const char* n :
         {"download/p.vdx.part", "download/base_0.1.7.0_pvr.vdx", "download/extend_0.1.7.0_pvr.vdx",
          "download/p1.vdx", "download/p1.vdx.section0", "download/p1.vdx.section1.tmp-Ab3xYz",
          "base.vdx.merge", "base.vdx.merge.part", "base.vdx", "extend.vdx"})
        std::ofstream(dir / n) << "x";
    DownloadManager::checkDownloadPath((dir / "download").string());
    std::set<std::string> left;
    // Lists regular files by their path below the test folder, so the comparison shows wrongly
    // kept and wrongly deleted files alike.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) left.insert(fs::relative(e.path(), dir).string());
    EXPECT_EQ(left, (std::set<std::string>{"base.vdx", "extend.vdx", "download/p1.vdx"}));
}

}  // namespace
