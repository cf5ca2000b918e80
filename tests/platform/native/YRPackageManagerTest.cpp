/*
 * Drives the package manager singleton against signed files built in a fixture folder: mounting,
 * reading, and merging downloaded patches into a stored package. A test builds its files through
 * the fixture, mounts them with addPackageName or queues patch names, then runs the merge and
 * inspects both the reported events and the bytes left on disk. The manager, the main thread
 * queue, the game configuration and the rename hook are shared by the whole process, so state left
 * by one test would reach the next unless it is put back. The storage path and a key have to be
 * set after a reset before a mount can succeed.
 */
#include <gtest/gtest.h>

#include "VdxTestSupport.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/TextureCache.h"
#include "platform/native/VdxMulti.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRPackageManager.h"

namespace {

using yr::PackageVersion;
using yr::YRPackageManager;

class PackageManagerTest : public ::testing::Test {
protected:
    // The reset has to come first, because it also drops the public key; the path and key set
    // below it would otherwise be lost.
    void SetUp() override {
        pm()->reset();
        pm()->setStoragePath(f.dir.string());
        pm()->setPublicKey(f.pk);
        std::filesystem::create_directories(f.dir / "download");
        // Empties the shared queue, so nothing posted earlier is delivered in the middle of this
        // test.
        yr::MainThreadQueue::instance().drain();
    }
    void TearDown() override {
        // The hook is global and would go on stopping merges in later tests. Clearing it here also
        // works when a test ends early on a failed ASSERT.
        yr::setMergeBeforeRenameHookForTest(nullptr);
        pm()->reset();
        yr::MainThreadQueue::instance().drain();
    }
    static YRPackageManager* pm() { return YRPackageManager::Instance(); }

    // Holds the arguments of one delegate call in the order they arrive. For an eOnError event,
    // code is compared with the ePatch values.
    struct Event {
        int event, code;
        int64_t current, total;
    };
    // Runs the queued merges to the end and gives the events in order.
    std::vector<Event> merge(const std::vector<std::string>& names) {
        std::vector<Event> events;
        for (const auto& n : names) pm()->mergePackage(n);
        // The delegate appends to a local vector by reference, so the queue must be drained before
        // the return; a callback delivered after that would write into a destroyed vector.
        pm()->setPackageDelegateProtocl(std::make_unique<yr::YRPackageDelegate>(
            [&](int e, int c, int64_t cur, int64_t tot) { events.push_back({e, c, cur, tot}); }));
        pm()->startMerge();
        pm()->completePackage();
        yr::MainThreadQueue::instance().drain();
        return events;
    }
    // Drops the events of one kind; the argument is matched against Event::event, not Event::code.
    // The vector is taken by value, so the caller's list stays whole and calls can be nested.
    static std::vector<Event> without(std::vector<Event> ev, int code) {
        std::erase_if(ev, [code](const Event& e) { return e.event == code; });
        return ev;
    }

    VdxFixtureFiles f{"pm"};
    // Between the two content sets main.lua changes, same.txt stays equal, gone.txt disappears and
    // new.txt appears, so one patch from v1 to v2 covers all four cases.
    const std::map<std::string, std::string> v1{{"main.lua", "v1"}, {"same.txt", std::string(5000, 's')},
                                                {"gone.txt", "old"}};
    const std::map<std::string, std::string> v2{{"main.lua", "v2"}, {"same.txt", std::string(5000, 's')},
                                                {"new.txt", "fresh"}};
};

TEST_F(PackageManagerTest, MountsSignedPackagesAndTheFirstMountedWins) {
    f.build("extend.vdx", {{"shared.txt", "from extend"}, {"ext.txt", "e"}}, 0x00010500, "extend.vdx");
    f.build("base.vdx", {{"shared.txt", "from base"}, {"main.lua", "m"}}, 0x00010600);
    // The pair is the main version, 1 here, followed by the sub version given to build.
    EXPECT_EQ(pm()->addPackageName("extend.vdx"), (PackageVersion{1, 0x00010500}));
    EXPECT_EQ(pm()->addPackageName("base.vdx"), (PackageVersion{1, 0x00010600}));
    // Mounting a name again returns the same version and must not add a second entry to
    // mountedNames.
    EXPECT_EQ(pm()->addPackageName("base.vdx"), (PackageVersion{1, 0x00010600}));
    EXPECT_EQ(pm()->mountedNames(), (std::vector<std::string>{"extend.vdx", "base.vdx"}));
    EXPECT_EQ(pm()->readFile("shared.txt"), "from extend");
    EXPECT_EQ(pm()->readFile("main.lua"), "m");
    // Naming the package bypasses the mount order, so the copy of shared.txt that extend.vdx hides
    // can still be read.
    EXPECT_EQ(pm()->readFileFrom("base.vdx", "shared.txt"), "from base");
    EXPECT_EQ(pm()->fileSize("ext.txt"), 1);
    EXPECT_FALSE(pm()->hasFile("nothing"));
    // The engine's file look-ups see the same packages in the same order.
    auto& files = yr::FileUtils::getInstance();
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from extend");
    EXPECT_EQ(files.getStringFromFile(files.fullPathForFilename("main.lua")), "m");
    EXPECT_EQ(files.getFileSize("ext.txt"), 1);
    pm()->releaseLoadPackage();
    // The same look-up succeeded a moment ago, so this also shows that no earlier result outlives
    // the unmount.
    EXPECT_FALSE(files.isFileExist("main.lua"));
    EXPECT_TRUE(pm()->mountedNames().empty());
    EXPECT_FALSE(pm()->readFile("main.lua"));
}

TEST_F(PackageManagerTest, WhatDoesNotVerifyReadsAsAbsent) {
    VdxFixtureFiles stranger("stranger");
    std::string foreign = stranger.build("x.vdx", {{"main.lua", "evil"}}, 0x00020000);
    // The foreign package is well formed but signed with the other fixture's key, so the key alone
    // must reject it. This relies on the two fixtures having different key pairs.
    std::filesystem::copy_file(foreign, f.path("base.vdx"));
    f.build("extend.vdx", {{"a", "b"}}, 5, "extend.vdx");
    flipByte(f.path("extend.vdx"), 20);  // header field: signature fails
    // The last two names contain path parts. "../base.vdx" and "a/b.vdx" must be refused just like
    // a bad signature, with version {0, 0} and a log line.
    for (const char* name : {"base.vdx", "extend.vdx", "missing.vdx", "../base.vdx", "a/b.vdx"}) {
        yr::LogCapture logs;
        EXPECT_EQ(pm()->addPackageName(name), (PackageVersion{0, 0})) << name;
        EXPECT_FALSE(pm()->isMounted(name)) << name;
        // A missing package may stay silent, since it can be a normal state; the other four names
        // must leave something in the log.
        if (std::string(name) != "missing.vdx") {
            EXPECT_FALSE(logs.lines().empty()) << name;
        }
    }
    EXPECT_FALSE(pm()->readFile("main.lua"));
    pm()->reset();
    pm()->setStoragePath(f.dir.string());
    // Replaces the foreign file with one signed by this fixture's key, so the missing key is the
    // one reason left for the mount to fail.
    f.build("base.vdx", {{"main.lua", "m"}}, 1);
    EXPECT_EQ(pm()->addPackageName("base.vdx"), (PackageVersion{0, 0})) << "no key, no mount";
    GameConfigData config;
    config.packagePublicKey = yr::vdx::toHex(f.pk.data(), f.pk.size());
    // With no key set on the manager, the hex key in the game configuration is used instead. The
    // mount that just failed must not be remembered, as the same name now succeeds.
    YRGameConfig::getInstance()->setData(config);
    EXPECT_EQ(pm()->addPackageName("base.vdx"), (PackageVersion{1, 1})) << "the configured key";
    // TearDown does not touch the configuration, so the key is taken out here to keep it from
    // later tests.
    YRGameConfig::getInstance()->setData({});
}

// A 3 x 2 picture (24-bit BMP, rows padded to 4 bytes).
std::string tinyBmp() {
    // Writes a number lowest byte first, as BMP stores it: 40 becomes the bytes 28 00 00 00 in
    // hex.
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    std::string pixels;
    // Three pixels of 3 bytes make 9, and 3 zero bytes pad the row to 12, so the two rows take 24
    // bytes.
    for (int row = 0; row < 2; ++row) pixels += std::string(9, '\x7f') + std::string(3, '\0');
    // The braced string holds two 16-bit values, 1 plane and 24 bits per pixel. Braces keep the
    // zero bytes, where a plain literal would end at the first one.
    std::string info = u32(40) + u32(3) + u32(2) + std::string{1, 0, 24, 0} + u32(0) +
                       u32(uint32_t(pixels.size())) + u32(2835) + u32(2835) + u32(0) + u32(0);
    // The sizes work out as 14 + 40 + 24 = 78 bytes for the file, with the pixels starting at byte
    // 54.
    return "BM" + u32(uint32_t(14 + info.size() + pixels.size())) + u32(0) + u32(14 + 40) + info +
           pixels;
}

TEST_F(PackageManagerTest, PicturesLoadFromAMountedPackage) {
    f.build("base.vdx", {{"ui/pic.bmp", tinyBmp()}}, 1);
    ASSERT_EQ(pm()->addPackageName("base.vdx").subVersion, 1u);
    // The test writes this path as a package entry and not as a loose file, so getting a texture
    // shows that the cache reads through mounted packages.
    auto tex = yr::TextureCache::getInstance().addImage("ui/pic.bmp");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getPixelsWide(), 3);
    EXPECT_EQ(tex->getContentSize().height, 2);
}

TEST_F(PackageManagerTest, TamperedEntryIsNeverReturned) {
    std::string file = f.build("base.vdx", {{"main.lua", "print(1)"}}, 1, "base.vdx", 1, 0);
    // The changed byte lies in data covered by the entry's hash but not checked at mount time. The
    // mount therefore still succeeds, and the damage comes to light when the entry is read.
    flipByte(file, 192);
    ASSERT_EQ(pm()->addPackageName("base.vdx"), (PackageVersion{1, 1}));
    yr::LogCapture logs;
    EXPECT_FALSE(pm()->readFile("main.lua"));
    EXPECT_TRUE(logs.contains("hash does not match"));
}

TEST_F(PackageManagerTest, MergeProducesExactlyTheNewPackage) {
    std::string old = f.build("base.vdx", v1, 0x00010600);
    std::string fresh = f.build("new.vdx", v2, 0x00010700);
    std::string err;
    ASSERT_TRUE(yr::vdx::buildPatch(old, fresh, f.sk, f.path("download/p1.vdx"), &err)) << err;
    ASSERT_EQ(pm()->addPackageName("base.vdx").subVersion, 0x00010600u);
    auto events = merge({"download//p1.vdx"});
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().event, yr::eOnSuccess);
    // With progress and success taken out nothing may remain, which rules out an error that was
    // followed by a success.
    EXPECT_TRUE(without(without(events, yr::eOnPatchProgress), yr::eOnSuccess).empty());
    // The comparison is byte for byte, so the merge must rebuild the same layout and signature as
    // a package built directly from v2, not just equal contents.
    EXPECT_EQ(readFileBytes(f.path("base.vdx")), readFileBytes(fresh));
    // The mounted package now reads the merged file.
    EXPECT_EQ(pm()->readFile("main.lua"), "v2");
    // The name is still mounted, so this checks that a repeated mount reports the merged version
    // instead of the one seen first.
    EXPECT_EQ(pm()->addPackageName("base.vdx").subVersion, 0x00010700u);
    // The result is written beside the package under this name and then renamed over it, so it
    // must be gone after a finished merge.
    EXPECT_FALSE(std::filesystem::exists(f.path("base.vdx.merge")));
}

TEST_F(PackageManagerTest, EachFailedPatchGivesOneErrorThenOneSuccessAndLeavesThePackage) {
    std::string old = f.build("base.vdx", v1, 0x00010600);
    std::string other = f.build("other.vdx", v1, 0x00010500);  // another from-version
    std::string fresh = f.build("new.vdx", v2, 0x00010700);
    // The sub version equals that of the stored package, so a patch made from this file can be
    // refused on the main version alone.
    std::string mainTwo = f.build("main2.vdx", v1, 0x00010600, "base.vdx", 2);
    // The name passed to build is the package name stored inside, which may differ from the file
    // name. A patch made from ext.vdx therefore targets extend.vdx.
    std::string ext = f.build("ext.vdx", v1, 0x00010600, "extend.vdx");
    std::string ext2 = f.build("ext2.vdx", v2, 0x00010700, "extend.vdx");
    std::string err;
    ASSERT_TRUE(yr::vdx::buildPatch(other, fresh, f.sk, f.path("download/from.vdx"), &err)) << err;
    ASSERT_TRUE(yr::vdx::buildPatch(ext, ext2, f.sk, f.path("download/target.vdx"), &err)) << err;
    // A patch for main version 2 (its result keeps main 2).
    std::string mainTwoNew = f.build("main2new.vdx", v2, 0x00010700, "base.vdx", 2);
    ASSERT_TRUE(yr::vdx::buildPatch(mainTwo, mainTwoNew, f.sk, f.path("download/main.vdx"), &err));
    writeFileBytes(f.path("download/junk.vdx"), "not a patch");
    std::string before = readFileBytes(old);

    struct Case {
        std::string name;
        int code;
    };
    // The two bad-name rows lead to a base.vdx that does exist, so they must fail on the name
    // itself and not on a failed read. The first row fails because its patch starts from
    // 0x00010500 while 0x00010600 is stored.
    const Case cases[] = {{"download//from.vdx", yr::ePatchMismatch},
                          {"download//main.vdx", yr::ePatchMismatch},
                          {"download//target.vdx", yr::ePatchNoTarget},  // no extend.vdx stored
                          {"download//junk.vdx", yr::ePatchUnreadable},
                          {"download//absent.vdx", yr::ePatchUnreadable},
                          {"download//../base.vdx", yr::ePatchBadName},
                          {"base.vdx", yr::ePatchBadName}};
    for (const auto& c : cases) {
        // base.vdx is not mounted in this test; a merge works on the stored file either way.
        auto errors = without(merge({c.name}), yr::eOnPatchProgress);
        ASSERT_EQ(errors.size(), 2u) << c.name;
        EXPECT_EQ(errors[0].event, yr::eOnError) << c.name;
        EXPECT_EQ(errors[0].code, c.code) << c.name;
        // Success here marks the end of the run, not that a patch was applied: it follows even
        // when the sole patch failed.
        EXPECT_EQ(errors[1].event, yr::eOnSuccess) << c.name;
        EXPECT_EQ(readFileBytes(old), before) << c.name;
    }
    // Two patches, the first bad: one error, the good one still merges, then one success.
    ASSERT_TRUE(yr::vdx::buildPatch(old, fresh, f.sk, f.path("download/good.vdx"), &err));
    auto events = without(merge({"download//from.vdx", "download//good.vdx"}), yr::eOnPatchProgress);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, yr::eOnError);
    EXPECT_EQ(events[1].event, yr::eOnSuccess);
    EXPECT_EQ(readFileBytes(old), readFileBytes(fresh));
}

TEST_F(PackageManagerTest, KillBeforeRenameLeavesTheOldPackageValid) {
    std::string old = f.build("base.vdx", v1, 0x00010600);
    std::string fresh = f.build("new.vdx", v2, 0x00010700);
    std::string err;
    ASSERT_TRUE(yr::vdx::buildPatch(old, fresh, f.sk, f.path("download/p.vdx"), &err)) << err;
    std::string before = readFileBytes(old);
    // Returning false stops the merge after the new file is prepared and before it replaces the
    // old one, which stands in for a process killed at that point.
    yr::setMergeBeforeRenameHookForTest([] { return false; });
    auto events = merge({"download//p.vdx"});
    EXPECT_TRUE(without(events, yr::eOnPatchProgress).empty()) << "a killed merge reports nothing";
    EXPECT_EQ(readFileBytes(old), before);
    // After the "restart" the old package mounts, and the merge can run again.
    yr::setMergeBeforeRenameHookForTest(nullptr);
    // The reset drops what the manager holds in memory, so the mount below has to rely on what is
    // on disk.
    pm()->reset();
    pm()->setStoragePath(f.dir.string());
    pm()->setPublicKey(f.pk);
    EXPECT_EQ(pm()->addPackageName("base.vdx").subVersion, 0x00010600u);
    // gone.txt exists in v1 and not in v2, so reading it proves that the old contents are still in
    // place.
    EXPECT_EQ(pm()->readFile("gone.txt"), "old");
    // Whatever the stopped run left on disk must not hinder a second attempt with the same patch.
    events = merge({"download//p.vdx"});
    EXPECT_EQ(events.back().event, yr::eOnSuccess);
    EXPECT_EQ(readFileBytes(old), readFileBytes(fresh));
}

TEST_F(PackageManagerTest, PatchPayloadCarriesOnlyChangedEntriesAndTheRemovedPaths) {
    std::string old = f.build("base.vdx", v1, 0x00010600);
    std::string fresh = f.build("new.vdx", v2, 0x00010700);
    std::string err;
    ASSERT_TRUE(yr::vdx::buildPatch(old, fresh, f.sk, f.path("p.vdx"), &err)) << err;
    auto p = yr::vdx::Reader::open(f.path("p.vdx"), &f.pk, &err);
    ASSERT_TRUE(p) << err;
    EXPECT_EQ(p->kind(), yr::vdx::Kind::Patch);
    EXPECT_EQ(p->patch().target, "base.vdx");
    EXPECT_EQ(p->patch().fromSub, 0x00010600u);
    EXPECT_EQ(p->patch().toSub, 0x00010700u);
    EXPECT_EQ(p->patch().removed, (std::vector<std::string>{"gone.txt"}));
    std::vector<std::string> carried;
    p->forEach([&](const yr::vdx::Entry& e) { carried.push_back(e.path); }, &err);
    // same.txt is equal in both versions and so is not carried, while gone.txt appears in the
    // removed list alone. The comparison also fixes the order in which forEach visits the entries.
    EXPECT_EQ(carried, (std::vector<std::string>{"main.lua", "new.txt"}));
    EXPECT_TRUE(p->verifyAll(&err)) << err;
}

// One patch for both packages: each section merges into its target; a section whose target is
// absent, or already at its new version (a run killed between the two), is skipped.
TEST_F(PackageManagerTest, AMultiTargetPatchMergesEachTargetOnceAndSkipsWhatIsDone) {
    struct Case {
        const char* what;
        bool extendPresent, killAfterFirst;
        std::string baseAfter, extendAfter;  // main.lua of each afterwards ("" absent)
    };
    const Case cases[] = {
        {"both merge", true, false, "v2", "e2"},
        {"no extend: its section is skipped", false, false, "v2", ""},
        {"killed between the targets, then run again", true, true, "v2", "e2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each row resets the manager itself and rebuilds
        // the files that the previous row merged.
        pm()->reset();
        pm()->setStoragePath(f.dir.string());
        pm()->setPublicKey(f.pk);
        std::string base1 = f.build("base.vdx", v1, 0x00010600);
        std::string base2 = f.build("base2.vdx", v2, 0x00010700);
        std::string ext1 = f.build("extend.vdx", {{"main.lua", "e1"}}, 0x00010600, "extend.vdx");
        std::string ext2 = f.build("extend2.vdx", {{"main.lua", "e2"}}, 0x00010700, "extend.vdx");
        std::string err, a = f.path("download/a.section"), b = f.path("download/b.section");
        ASSERT_TRUE(yr::vdx::buildPatch(base1, base2, f.sk, a, &err)) << err;
        ASSERT_TRUE(yr::vdx::buildPatch(ext1, ext2, f.sk, b, &err)) << err;
        // writeMultiPatch returns its error text, so an empty string means success.
        ASSERT_EQ(yr::vdx::writeMultiPatch({a, b}, f.path("download/step.vdx")), "");
        // The target is removed after the patch is built, because buildPatch needs it as the old
        // side.
        if (!c.extendPresent) std::filesystem::remove(ext1);
        int renames = 0;
        if (c.killAfterFirst) {
            // The first call counts to 1 and lets base.vdx be renamed; the second counts to 2 and
            // stops the run, leaving extend.vdx at its old version.
            yr::setMergeBeforeRenameHookForTest([&] { return ++renames < 2; });
            merge({"download//step.vdx"});
            // The hook refers to the loop's local counter, so it must be cleared before that
            // counter goes out of scope.
            yr::setMergeBeforeRenameHookForTest(nullptr);
            EXPECT_EQ(yr::vdx::Reader::open(ext1, &f.pk, &err)->subVersion(), 0x00010600u);
        }
        auto events = without(merge({"download//step.vdx"}), yr::eOnPatchProgress);
        // In the killed row base.vdx is already at the new version. Its section must be passed
        // over without the mismatch error that a single patch would give.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].event, yr::eOnSuccess);
        EXPECT_EQ(readFileBytes(base1), readFileBytes(base2));
        // Skipping a section must not create its target, so in the row without extend.vdx the file
        // has to stay absent.
        if (c.extendPresent)
            EXPECT_EQ(readFileBytes(ext1), readFileBytes(ext2));
        else
            EXPECT_FALSE(std::filesystem::exists(ext1));
        // A section is unpacked to a file of this name during the merge, and it must not be left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(f.path("download/step.vdx.section0")));
        // Run again: every section is done, nothing changes and nothing fails.
        events = without(merge({"download//step.vdx"}), yr::eOnPatchProgress);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].event, yr::eOnSuccess);
    }
}

}  // namespace
