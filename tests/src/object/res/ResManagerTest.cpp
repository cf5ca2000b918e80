/*
 * Checks how packages get from the app's folder into storage and from there into use: version
 * rules, the decision to copy, the copy, mounting, and the entry script. Tests build signed
 * packages in temporary "app" and "storage" folders and then call the helpers or a ResManager. A
 * copy crosses three stages that the tests step through one by one: the file worker does it, the
 * main queue receives its result, and the next Director frame calls the waiting callbacks. Much of
 * the state is global (mounted packages, version lists, flags), so the fixture resets it around
 * each test.
 */
#include "src/object/res/ResManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "platform/native/YRScriptManager.h"
#include "platform/script/ScriptHost.h"
#include "src/AppVer.h"
#include "src/VdxUtils.h"
#include "src/common/GlobalFlags.h"

namespace {

namespace fs = std::filesystem;
using namespace VdxUtils;

// Binary mode keeps the bytes as they are, which comparing copied packages needs. A file that
// cannot be opened reads as an empty text.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A shipped folder (the app's resources), a storage folder, and signed packages in either.
class ResTest : public ::testing::Test {
protected:
    // The app folder becomes the resource root and the storage folder the data directory, so
    // shipped and stored packages of the same name stay apart. The singletons are reset because
    // they keep what an earlier test mounted or loaded.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("res-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "app");
        fs::create_directories(dir / "storage");
        GameConfigData config;
        config.dataDir = (dir / "storage").string();
        YRGameConfig::getInstance()->setData(config);
        yr::FileUtils::getInstance().reset();
        yr::FileUtils::getInstance().setResourceRoot((dir / "app").string());
        yr::vdx::generateKeyPair(pk, sk);
        pm()->reset();
        pm()->setPublicKey(pk);
        yr::YRScriptManager::shareScriptManager()->reset();
        yr::ScriptHost::instance().reset();
        VdxUtils::resetState();
        Flags::resetAll();
        yr::Director::getInstance().setClock(&clock);
        yr::MainThreadQueue::instance().drain();
    }
    void TearDown() override {
        // File work and its posted results are finished before the probe, the reporter and the
        // clock are taken away, since late work could still use them, and before the folder is
        // deleted.
        YRGameHelper::waitForFileWork();
        yr::MainThreadQueue::instance().drain();
        VdxUtils::setFreeSpaceProbeForTest(nullptr);
        ResManager::setStepReporter(nullptr);
        yr::Director::getInstance().reset();
        yr::Director::getInstance().setClock(nullptr);
        pm()->reset();
        yr::YRScriptManager::shareScriptManager()->reset();
        Flags::resetAll();
        yr::FileUtils::getInstance().reset();
        YRGameConfig::getInstance()->setData({});
        fs::remove_all(dir);
    }
    static yr::YRPackageManager* pm() { return yr::YRPackageManager::Instance(); }

    // A package at app/<name> or storage/<name> with the given version text.
    void package(const std::string& where, const std::string& name, const std::string& version,
                 std::map<std::string, std::string> entries = {{"x", "y"}}) {
        std::vector<yr::vdx::Source> src;
        // Each source gives its content through a function, so the text is copied into the lambda
        // instead of referring to the loop's entry.
        for (const auto& [p, d] : entries)
            src.push_back({p, [d = d]() -> std::optional<std::string> { return d; }});
        yr::vdx::BuildOptions o;
        o.name = name;
        o.mainVersion = 1;
        o.subVersion = *toVersionCount(version);
        std::string err;
        ASSERT_TRUE(yr::vdx::buildPackage(src, o, sk, (dir / where / name).string(), &err)) << err;
    }
    // Waits for the file worker and runs what it posted (not a frame).
    static void settleFiles() {
        // Keeping this apart from a frame lets a test look at the moment when the copy has ended
        // but its callback has not yet run.
        YRGameHelper::waitForFileWork();
        yr::MainThreadQueue::instance().drain();
    }

    fs::path dir;
    yr::vdx::PublicKey pk{};
    yr::vdx::SecretKey sk{};
    yr::ManualClock clock;
};

TEST(VersionRule, NumbersAndTextsBothWays) {
    struct Case {
        std::string text;
        std::optional<uint32_t> number;
    };
    const Case cases[] = {{"1.2.3.4", 16909060u},       {"0.1.6.0", 67072u},
                          {"0.1.6", 67072u},            {"0..1.6", 67072u},
                          {"0", 0u},                    {"255.255.255.255", 4294967295u},
                          {"1.2.3.4.5", std::nullopt},  {"1.a.3", std::nullopt},
                          {"256.0.0.0", std::nullopt},  {"-1", std::nullopt},
                          {"", std::nullopt},           {"1.2.3.4 ", std::nullopt},
                          {"0.1.6.0000", std::nullopt}};
    for (const auto& c : cases) {
        yr::LogCapture logs;
        EXPECT_EQ(toVersionCount(c.text), c.number) << "\"" << c.text << "\"";
        // A refusal must leave a log line and an accepted text must leave none.
        EXPECT_EQ(logs.lines().empty(), c.number.has_value()) << "refusals are logged: " << c.text;
    }
    EXPECT_EQ(numberVersionToString(16909060u), "1.2.3.4");
    EXPECT_EQ(numberVersionToString(67072u), "0.1.6.0");
    EXPECT_EQ(numberVersionToString(4294967295u), "255.255.255.255");
    EXPECT_EQ(numberVersionToString(std::nullopt), "");
    // Start-up's "older": strictly smaller number; a text without a number is never older.
    EXPECT_TRUE(VdxUtils::compareVersion("0.0.0.0", "0.1.6.0"));
    EXPECT_FALSE(VdxUtils::compareVersion("0.1.6", "0.1.6.0"));
    EXPECT_FALSE(VdxUtils::compareVersion("0.1.7.0", "0.1.6.0"));
    EXPECT_FALSE(VdxUtils::compareVersion("x", "0.1.6.0"));
}

TEST(VersionRule, PartByPartComparison) {
    struct Case {
        const char *first, *second;
        bool newer;
    };
    const Case cases[] = {
        {"0.1.6.1", "0.1.6", true},   {"0.1.6", "0.1.6.1", false}, {"0.1.6.0", "0.1.6", false},
        {"", "0.1.6", false},         {"0.1.6", "", false},        {"0.1.7", "0.1.6.9", true},
        {"0.1.6", "0.1.6", false},    {"0.2", "0.10", false},      {"1.0.0.0", "0.9.9.9", true},
        {"0.1.6.1.0", "0.1.6", true},  // any extra part above 0 counts, not only the last
        {"0.1.6.0.0", "0.1.6", false}, {"0.1.x", "0.1.6", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResManager::compareVersion(c.first, c.second), c.newer)
            << c.first << " vs " << c.second;
}

// The stored base is checked first. If it is missing or too old although one is shipped, a copy is
// needed and the extend is not looked at. Otherwise the extend decides. A base that is not shipped
// does not count, and with nothing shipped there is nothing to copy. The download test switch
// gives true even when both stored packages are current.
TEST_F(ResTest, NeedCopyAsksTheExtendOnlyWhenTheBaseDoesNotCount) {
    struct Case {
        const char* what;
        bool shipBase, shipExtend;
        const char *storedBase, *storedExtend;  // nullptr: none stored
        bool downloadTest;
        bool expected;
        bool extendQueried;
    };
    const Case cases[] = {
        {"first run", true, true, nullptr, nullptr, false, true, false},
        {"base current, extend missing", true, true, "0.1.6.0", nullptr, false, true, true},
        {"base newer after a download", true, true, "0.1.7.0", "0.1.6.0", false, false, true},
        {"base older after an app update", true, true, "0.1.5.0", "0.1.6.0", false, true, false},
        {"base not shipped, extend old", false, true, nullptr, "0.1.0.0", false, true, true},
        {"nothing shipped", false, false, nullptr, nullptr, false, false, false},
        {"download test switch", true, true, "0.1.6.0", "0.1.6.0", true, true, true},
    };
    for (const auto& c : cases) {
        // Each row starts from empty folders and no mounted packages; a package left by the row
        // before would change the answer.
        for (const auto& e : fs::directory_iterator(dir / "app")) fs::remove(e.path());
        for (const auto& e : fs::directory_iterator(dir / "storage")) fs::remove_all(e.path());
        pm()->releaseLoadPackage();
        if (c.shipBase) package("app", "base.vdx", AppVer::AppVdxVer);
        if (c.shipExtend) package("app", "extend.vdx", AppVer::AppVdxVer);
        if (c.storedBase) package("storage", "base.vdx", c.storedBase);
        if (c.storedExtend) package("storage", "extend.vdx", c.storedExtend);
        Flags::_d_download = c.downloadTest;
        EXPECT_EQ(VdxUtils::needCopy(), c.expected) << c.what;
        // Asking for the extend's version mounts it, so being mounted is the trace of the
        // question. Without a stored file it cannot be mounted even when asked, hence the second
        // condition.
        EXPECT_EQ(pm()->isMounted("extend.vdx"), c.extendQueried && c.storedExtend != nullptr) << c.what;
    }
}

TEST_F(ResTest, CopyRefusesWhenSpaceIsShortAndSaysHowMuchIsNeeded) {
    { std::ofstream(dir / "app/base.vdx", std::ios::binary) << std::string(6291456, 'b'); }
    { std::ofstream(dir / "app/extend.vdx", std::ios::binary) << std::string(1000, 'e'); }
    { std::ofstream(dir / "storage/extend.vdx", std::ios::binary) << std::string(1000, 'o'); }
    // One byte less than the growth needed, the closest case that must still be refused.
    VdxUtils::setFreeSpaceProbeForTest([] { return int64_t{6291455}; });
    std::vector<std::tuple<int, int64_t, int64_t>> calls;
    copyResource([&](int e, int64_t needed, int64_t freeBytes) { calls.emplace_back(e, needed, freeBytes); });
    settleFiles();
    // Needed counts only the growth of each file: the extend copy is as large as the stored one.
    ASSERT_EQ(calls.size(), 1u);
    // The base is new and grows by 6291456 bytes, while the extend goes from 1000 to 1000 bytes
    // and adds 0. The need is therefore 6291456 and not 6292456.
    EXPECT_EQ(calls[0], std::make_tuple(CopyError::NoSpace, int64_t{6291456}, int64_t{6291455}));
    EXPECT_FALSE(fs::exists(dir / "storage/base.vdx"));
    // The stored extend still holds its old bytes: the space check comes before the first file is
    // touched, even for a file that needs no extra space.
    EXPECT_EQ(readAll(dir / "storage/extend.vdx"), std::string(1000, 'o'));
    // 6291456 bytes are 6 * 1024 * 1024, shown with two decimals as 6.00MB.
    EXPECT_EQ(noSpaceText(6291456),
              "您的手机空间不足, 游戏初始化需要其他的6.00MB空间, 请注意清理手机内存。"
              "点击确定将退出游戏。");
}

// Three outcomes in turn, each reported by a single call however many files were involved: nothing
// shipped, both copied, and one of two failing.
TEST_F(ResTest, CopyReportsSuccessNoFileAndFailureExactlyOnce) {
    std::vector<int> calls;
    auto record = [&](int e, int64_t, int64_t) { calls.push_back(e); };
    copyResource(record);
    settleFiles();
    EXPECT_EQ(calls, (std::vector<int>{CopyError::NoFile}));

    package("app", "base.vdx", "0.1.6.0", {{"main.lua", std::string(100000, 'm')}});
    package("app", "extend.vdx", "0.1.6.0");
    calls.clear();
    copyResource(record);
    EXPECT_TRUE(calls.empty()) << "the copies run in the background";
    settleFiles();
    EXPECT_EQ(calls, (std::vector<int>{CopyError::Success}));
    EXPECT_EQ(readAll(dir / "storage/base.vdx"), readAll(dir / "app/base.vdx"));
    EXPECT_EQ(readAll(dir / "storage/extend.vdx"), readAll(dir / "app/extend.vdx"));

    // One copy cannot be put in place: a failure, and nothing half-written under its name.
    fs::remove(dir / "storage/extend.vdx");
    // A folder with something in it stands where the extend should go, and a file cannot replace
    // it.
    fs::create_directories(dir / "storage/extend.vdx/blocker");
    fs::remove(dir / "storage/base.vdx");
    calls.clear();
    copyResource(record);
    settleFiles();
    EXPECT_EQ(calls, (std::vector<int>{CopyError::CopyFailed}));
    // The failed extend does not undo or prevent the base copy; only the overall result is a
    // failure.
    EXPECT_EQ(readAll(dir / "storage/base.vdx"), readAll(dir / "app/base.vdx"));
    EXPECT_TRUE(fs::is_directory(dir / "storage/extend.vdx"));
}

// Follows one manager through a start without need, a successful copy, and a second manager that
// runs short of space. The return value tells the caller whether a copy was started and the
// callback will come later.
TEST_F(ResTest, ResourceInitReportsAndCallsBackOnTheNextFrame) {
    std::vector<int> steps;
    ResManager::setStepReporter([&](int s) { steps.push_back(s); });
    ResManager res;
    std::vector<std::optional<ResManager::CopyOutcome>> outcomes;
    auto cb = [&](std::optional<ResManager::CopyOutcome> o) { outcomes.push_back(o); };

    // No copy needed: called at once with nothing, the flag left to the caller.
    EXPECT_FALSE(res.resourceInit(cb));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(res.isInitSuccess());
    EXPECT_TRUE(steps.empty());

    package("app", "base.vdx", "0.1.6.0");
    package("storage", "extend.vdx", "0.1.0.0");
    // Mounted beforehand so that the check for an empty mount list below has something to prove.
    pm()->addPackageName("extend.vdx");
    outcomes.clear();
    EXPECT_TRUE(res.resourceInit(cb));
    EXPECT_EQ(steps, (std::vector<int>{ResManager::kStepStartCopyRes}));
    EXPECT_TRUE(res.isCopying());
    EXPECT_TRUE(pm()->mountedNames().empty()) << "packages are unmounted before the copy";
    settleFiles();
    // The flag turns true when the worker's result is handled, one stage before the callback. In
    // between, the manager still counts as copying, so a caller must not take the flag as the end
    // of the process.
    EXPECT_TRUE(res.isInitSuccess()) << "set as soon as the copy succeeded";
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(res.isCopying());
    // One frame brings the finish step, ends the copying state and calls the callback.
    yr::Director::getInstance().advance(1.0 / 60);
    EXPECT_EQ(steps, (std::vector<int>{ResManager::kStepStartCopyRes, ResManager::kStepCopyResFinish}));
    EXPECT_FALSE(res.isCopying());
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0]);
    EXPECT_EQ(outcomes[0]->error, CopyError::Success);
    EXPECT_FALSE(outcomes[0]->needed);
    // Many more frames pass here; an entry that stayed scheduled would call the callback again.
    yr::Director::getInstance().advance(1.0);
    EXPECT_EQ(outcomes.size(), 1u) << "the one-shot entry removed itself";

    // Short of space: the flag stays false, needed and free reach the callback.
    ResManager res2;
    // Without the stored base a copy is needed again, which lets the second manager get as far as
    // the space check.
    fs::remove(dir / "storage/base.vdx");
    VdxUtils::setFreeSpaceProbeForTest([] { return int64_t{10}; });
    outcomes.clear();
    steps.clear();
    EXPECT_TRUE(res2.resourceInit(cb));
    settleFiles();
    yr::Director::getInstance().advance(1.0 / 60);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]->error, CopyError::NoSpace);
    EXPECT_EQ(outcomes[0]->freeBytes, 10);
    EXPECT_GT(*outcomes[0]->needed, 10);
    EXPECT_FALSE(res2.isInitSuccess());
    EXPECT_FALSE(res2.isCopying());
}

// The order of mounting decides who wins: both packages hold same.png, and the extend's copy is
// found because it was mounted first. Mounting the base first would hide the files that an extend
// replaces.
TEST_F(ResTest, LoadVdxMountsExtendsFirstThenTheBase) {
    package("storage", "extend.vdx", "0.1.5.0", {{"same.png", "extend"}});
    package("storage", "base.vdx", "0.1.6.0", {{"same.png", "base"}});
    auto* sm = yr::YRScriptManager::shareScriptManager();
    // The return value is the base's version; the versions of the extends go into their own list.
    EXPECT_EQ(loadVdx(), "0.1.6.0");
    EXPECT_EQ(pm()->mountedNames(), (std::vector<std::string>{"extend.vdx", "base.vdx"}));
    EXPECT_EQ(baseVersionStr, "0.1.6.0");
    EXPECT_EQ(extendVersionList.at("extend.vdx"), "0.1.5.0");
    EXPECT_TRUE(sm->isVdxSupport());
    EXPECT_EQ(yr::FileUtils::getInstance().getStringFromFile("same.png"), "extend");
    // The count passed in makes no difference here: with 0 and with 5 the one stored extend is
    // mounted.
    for (int count : {0, 5}) {
        pm()->releaseLoadPackage();
        loadExtend(count);
        EXPECT_EQ(pm()->mountedNames(), (std::vector<std::string>{"extend.vdx"})) << count;
    }
    // Without a base package scripts stay with the app.
    pm()->releaseLoadPackage();
    // Script support was switched on by the load above, so it is reset first; otherwise the final
    // check would see the old value. With no stored base the version reads 0.0.0.0.
    sm->reset();
    fs::remove(dir / "storage/base.vdx");
    EXPECT_EQ(loadVdx(), "0.0.0.0");
    EXPECT_FALSE(sm->isVdxSupport());
}

// Each row starts with only the base mounted and hands over the names just moved into place. A new
// extend must end up before the base although the base was there first. Names without a known
// place in the order, and an empty list, leave the mounts alone. Script support is switched on
// only in the row that names the base by itself.
TEST_F(ResTest, ReloadVdxByTheNamesMovedIntoPlace) {
    package("storage", "extend.vdx", "0.1.5.0");
    package("storage", "base.vdx", "0.1.6.0");
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> mounted;
        bool vdxSupport;
    };
    const std::vector<std::string> before = {"base.vdx"};
    const Case cases[] = {
        {{"extend.vdx"}, {"extend.vdx", "base.vdx"}, false},
        {{"base.vdx", "extend.vdx"}, {"extend.vdx", "base.vdx"}, false},
        {{"base.vdx"}, {"base.vdx"}, true},
        {{"other.vdx"}, before, false},
        {{"extend_x.vdx"}, before, false},  // holds "extend" but has no mount order
        {{}, before, false},
    };
    for (const auto& c : cases) {
        pm()->releaseLoadPackage();
        // Support switched on by one row would otherwise carry over into the next.
        yr::YRScriptManager::shareScriptManager()->reset();
        pm()->addPackageName("base.vdx");
        ResManager res;
        res.reloadVdx(c.names);
        EXPECT_EQ(pm()->mountedNames(), c.mounted) << c.names.size();
        EXPECT_EQ(yr::YRScriptManager::shareScriptManager()->isVdxSupport(), c.vdxSupport);
    }
}

// The entry script counts its own runs in a global, so a second run would show as 2. The manager's
// own flag, false before the first call, is what marks the script as loaded.
TEST_F(ResTest, LoadScriptRunsTheEntryOnce) {
    package("storage", "base.vdx", "0.1.6.0", {{"main.lua", "entryRuns = (entryRuns or 0) + 1"}});
    ASSERT_EQ(loadVdx(), "0.1.6.0");
    ResManager res;
    EXPECT_FALSE(res.loadMainScript);
    res.loadScript();
    res.loadScript();
    EXPECT_TRUE(res.loadMainScript);
    EXPECT_EQ(yr::ScriptHost::instance().getGlobal("entryRuns"), yr::Value(1));
    // The shared pointer refers to the manager most recently made here, although it is a local
    // object.
    EXPECT_EQ(ResManager::Instance, &res);
}

}  // namespace

namespace {

TEST_F(ResTest, PackageNameAndExtendHelpers) {
    EXPECT_EQ(tempNameToRealName("extend_0.1.7.0_pvr.vdx"), "extend.vdx");
    EXPECT_EQ(tempNameToRealName("base_0.1.7.0_pvrtc4.vdx"), "base.vdx");
    EXPECT_EQ(tempNameToRealName("base.vdx"), std::nullopt);
    // Only format 1 has a word of its own; other values, -1 included, fall back to "pvr".
    for (auto [n, word] : std::vector<std::pair<int, std::string>>{
             {0, "pvr"}, {1, "pvrtc4"}, {2, "pvr"}, {-1, "pvr"}})
        EXPECT_EQ(getVdxFormatName(n), word) << n;

    // The extend is offered from 30 upwards: 29 gives an empty list and 30 gives one entry.
    EXPECT_TRUE(getExtendPack(29).empty());
    ASSERT_EQ(getExtendPack(30).size(), 1u);
    EXPECT_EQ(getExtendPack(30)[0].name, "extend.vdx");
    // Once a version of the extend is recorded it is no longer offered, not even for 99.
    extendVersionList["extend.vdx"] = "0.1.5.0";
    EXPECT_TRUE(getExtendPack(99).empty());

    // Still empty although a version was just recorded, because this list goes by the files in
    // storage and not by the recorded versions.
    EXPECT_TRUE(allExistExtend().empty());
    package("storage", "extend.vdx", "0.1.5.0");
    ASSERT_EQ(allExistExtend().size(), 1u);
    EXPECT_EQ(allExistExtend()[0].downloadKey, "extend");
}

}  // namespace

// The second call finds a copy under way and joins it: it returns true like the first, and the
// start step is reported only once. Both callbacks run in one frame, in the order in which they
// were registered.
TEST_F(ResTest, ASecondInitDuringACopyStartsNoCopyAndGetsTheSameOutcome) {
    std::vector<int> steps;
    ResManager::setStepReporter([&](int s) { steps.push_back(s); });
    ResManager res;
    package("app", "base.vdx", "0.1.6.0");
    std::vector<std::string> calls;
    EXPECT_TRUE(res.resourceInit(
        [&](auto o) { calls.push_back("first " + std::to_string(o ? o->error : -1)); }));
    EXPECT_TRUE(res.resourceInit(
        [&](auto o) { calls.push_back("second " + std::to_string(o ? o->error : -1)); }));
    EXPECT_EQ(steps, (std::vector<int>{ResManager::kStepStartCopyRes}));
    settleFiles();
    yr::Director::getInstance().advance(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "second 0"}));
    EXPECT_FALSE(res.isCopying());
    yr::Director::getInstance().advance(1.0);
    // The waiting callbacks are dropped once called; later frames must not call them again.
    EXPECT_EQ(calls.size(), 2u);
}

// The manager is destroyed while its copy may still be running. The copy goes on to its end in the
// background, but its result must not reach the dead manager or its callback.
TEST_F(ResTest, AManagerGoneBeforeItsCopyEndsHearsNothingOfIt) {
    package("app", "base.vdx", "0.1.6.0");
    int calls = 0;
    {
        ResManager res;
        EXPECT_TRUE(res.resourceInit([&](auto) { ++calls; }));
    }
    // The result arrives only now, after the manager is gone. The two frames after it would run a
    // callback still scheduled for it.
    settleFiles();
    yr::Director::getInstance().advance(1.0 / 60);
    yr::Director::getInstance().advance(1.0 / 60);
    EXPECT_EQ(calls, 0);
}
