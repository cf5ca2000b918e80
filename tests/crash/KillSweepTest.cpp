// kill -9 sweeps: each durable work of the client (first-run copy, download and move, patch
// merge, user-defaults flush) runs in the helper process, is killed with SIGKILL at every
// file-system step and at spread byte offsets, and is started again. At each kill every file is
// whole: the old one or the new one (packages mount and verify). The restarted work finishes
// with the same files, byte for byte, as a run that was never killed, and nothing stale left.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/native/Vdx.h"
#include "platform/native/VdxMulti.h"
#include "src/VdxUtils.h"
#include "tests/crash/CrashWorkData.h"

// POSIX leaves the declaration to the program; posix_spawn gets it so that the helper inherits
// this environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // relative path -> bytes

// A missing file reads as empty, so a missing counts file leaves both numbers at 0 and fails the
// sweep's lower limits.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Keys are relative to `dir`, so snapshots taken at different times compare directly. Folders are
// not recorded, so an empty one makes no difference.
Files snapshot(const fs::path& dir) {
    Files out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = readAll(e.path());
    return out;
}

std::string md5Hex(const std::string& data) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), d, &n, EVP_md5(), nullptr);
    return yr::vdx::toHex(d, n);
}

// What a write path leaves while it works: never a file of the client.
bool isTempName(const std::string& rel) {
    auto ends = [&](const std::string& tail) {
        return rel.size() > tail.size() &&
               rel.compare(rel.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The last test looks anywhere in the path, for names that go on after the mark, such as
    // "base.vdx.tmp-12".
    return ends(".part") || ends(".merge") || ends(".tmp") ||
           rel.find(".tmp-") != std::string::npos;
}

// Entries of deterministic bytes, some pages long, so that a package takes many writes.
std::map<std::string, std::string> entries(const std::string& tag, int count, size_t size) {
    std::map<std::string, std::string> out;
    // The tag picks the start value, so equal tags give equal bytes. std::hash promises this only
    // within one run of the program, which is enough because the packages are built and compared
    // in the same run.
    uint32_t x = 2463534242u ^ static_cast<uint32_t>(std::hash<std::string>{}(tag));
    for (int i = 0; i < count; ++i) {
        // Each entry is 977 bytes longer than the one before: six entries from 40000 end at 44885.
        std::string data(size + static_cast<size_t>(i) * 977, '\0');
        for (char& c : data) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        out["res/" + tag + "/" + std::to_string(i) + ".bin"] = data;
    }
    return out;
}

// Fixture shared by the sweeps. A test fills seedFiles, tracked_ and, where needed, passing, then
// calls sweep, which rebuilds root() from seedFiles before each kill so that nothing left by one
// kill reaches the next. Everything lies under `top`: fixture/ holds the prepared packages and
// root() is the folder the helper works in.
class KillSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a buffer of our own
        // that can be changed.
        std::string tmpl = (fs::temp_directory_path() / "yr-kill-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(tmpl.data()));
        top = tmpl;
        fs::create_directories(top / "fixture");
        // Each test has its own key pair: packages are signed with `sk`, and the helper gets `pk`
        // through key.pub.
        yr::vdx::generateKeyPair(pk, sk);
    }
    void TearDown() override {
        if (server) {
            // stop() ends the accept loop, which lets the join return. Destroying a thread that is
            // still joinable would terminate the test program.
            server->stop();
            serverThread.join();
        }
        // With an error code, a folder that cannot be removed does not throw out of the tear-down.
        std::error_code ec;
        fs::remove_all(top, ec);
    }

    // A signed package of `name` at version text `version`, kept as fixture/<file>.
    std::string package(const std::string& file, const std::string& name,
                        const std::string& version,
                        const std::map<std::string, std::string>& content) {
        std::vector<yr::vdx::Source> sources;
        // Each source hands out its content through a function that owns a copy of the bytes, so
        // it does not depend on the loop variable.
        for (const auto& [p, d] : content)
            sources.push_back({p, [d = d]() -> std::optional<std::string> { return d; }});
        yr::vdx::BuildOptions o;
        o.name = name;
        o.mainVersion = 1;
        // Dereferenced directly, so `version` has to be a text that toVersionCount accepts.
        o.subVersion = *VdxUtils::toVersionCount(version);
        o.zstdLevel = 0;
        std::string out = (top / "fixture" / file).string(), err;
        EXPECT_TRUE(yr::vdx::buildPackage(sources, o, sk, out, &err)) << err;
        // The bytes go to the caller for seeding and comparing; the file stays because the server
        // and the patch builder read it from fixture/.
        return readAll(out);
    }

    // Serves fixture/ over HTTP; gives the base URL.
    std::string serve() {
        server = std::make_unique<httplib::Server>();
        server->set_mount_point("/", (top / "fixture").string());
        // Binding happens on this thread so that the port is known for the URL; only the accept
        // loop runs on serverThread.
        int port = server->bind_to_any_port("127.0.0.1");
        serverThread = std::thread([this] { server->listen_after_bind(); });
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }

    // Runs the helper on a fresh copy of the seeded root; gives its wait status.
    int run(const std::string& work, const std::string& unit, int64_t at) {
        // Leaves root() as it finds it. That lets the sweep reseed before a kill but start the
        // second run on what the kill left.
        std::string log = (top / "child.log").string();
        std::string bin = CRASH_WORK, rootText = root().string(), atText = std::to_string(at);
        // posix_spawn takes pointers to non-const char, hence the casts; the null pointer ends the
        // list.
        std::vector<char*> argv = {bin.data(),      const_cast<char*>(work.c_str()),
                                   rootText.data(), const_cast<char*>(unit.c_str()),
                                   atText.data(),   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Order matters: output is first pointed at the log, then errors are made a copy of it, so
        // both land in one file. Truncating keeps only the latest run in childLog().
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        // The error comes back as the return value. Without a child there is nothing to wait for,
        // and the failed expectation marks the test.
        int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << bin;
        int status = 0;
        if (rc == 0) ::waitpid(pid, &status, 0);
        return status;
    }
    std::string childLog() const { return readAll(top / "child.log"); }
    fs::path root() const { return top / "root"; }
    void reseed() {
        fs::remove_all(root());
        for (const auto& [rel, bytes] : seedFiles) writeAll(root() / rel, bytes);
        // Made by hand because writeAll creates only the folders of seeded files, and a seed may
        // have none in here.
        fs::create_directories(root() / "storage/download");
    }

    // Whether `rel` may hold `bytes` at a kill: what the seed or the finished run has there, a
    // file the work passes through, or a temporary file.
    std::string checkAtKill(const Files& now, const Files& before, const Files& after) {
        std::ostringstream bad;
        // Names from all three snapshots are joined, so a file that vanished is examined as well
        // as one that appeared.
        std::set<std::string> names;
        for (const auto* f : {&now, &before, &after})
            for (const auto& [rel, bytes] : *f) names.insert(rel);
        for (const auto& rel : names) {
            auto cur = now.find(rel);
            auto was = before.find(rel);
            auto will = after.find(rel);
            bool tracked = std::count(tracked_.begin(), tracked_.end(), rel) > 0;
            // A client file may be absent only where the seed or the finished run lacks it too. On
            // a first run storage/base.vdx is not in the seed, so its absence at a kill is
            // accepted.
            if (cur == now.end()) {
                if (tracked && was != before.end() && will != after.end())
                    bad << rel << " is missing; ";
                continue;
            }
            if (was != before.end() && was->second == cur->second) continue;
            if (will != after.end() && will->second == cur->second) continue;
            // Files on the way must be whole: a half-written package under its final download name
            // matches nothing here and is reported.
            auto mid = passing.find(rel);
            if (mid != passing.end() && mid->second == cur->second) continue;
            // A temporary name excuses any content, even a partial one, but never for a tracked
            // file.
            if (!tracked && isTempName(rel)) continue;
            bad << rel << " is neither the old nor the new file (" << cur->second.size()
                << " bytes); ";
        }
        // The client's packages mount and verify.
        for (const auto& rel : tracked_) {
            // Absence was judged above. Names without ".vdx" are skipped, so the defaults store is
            // checked by its bytes alone.
            auto cur = now.find(rel);
            if (cur == now.end() || rel.find(".vdx") == std::string::npos) continue;
            std::string err;
            // Reads from disk, not from the snapshot, so root() must not have changed since `now`
            // was taken.
            auto r = yr::vdx::Reader::open((root() / rel).string(), &pk, &err);
            if (!r || !r->verifyAll(&err)) bad << rel << " does not verify: " << err << "; ";
        }
        return bad.str();
    }

    // The whole sweep of one work; gives the number of kill points.
    int sweep(const std::string& work, int bytePoints) {
        reseed();
        Files before = snapshot(root());
        // An unbroken run comes first: it measures how many steps and bytes there are to kill at,
        // and its result is the reference for every restart.
        int status = run(work, "count", 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << childLog();
        std::istringstream counts(readAll(root() / "counts"));
        int64_t steps = 0, bytes = 0;
        counts >> steps >> bytes;
        Files after = snapshot(root());
        // The helper's own report is not a product of the work, so it stays out of the comparison.
        after.erase("counts");
        for (const auto& rel : tracked_) {
            EXPECT_TRUE(after.count(rel)) << rel << " missing after the work";
            // If a tracked file were the same before and after, the old-or-new check could not
            // tell a finished replacement from one that never happened.
            if (before.count(rel) && after.count(rel)) {
                EXPECT_TRUE(before[rel] != after[rel]) << rel << " unchanged by the work";
            }
        }
        // Lower limits, so that a work that wrote next to nothing does not pass as a full sweep.
        EXPECT_GT(steps, 3);
        EXPECT_GT(bytes, 10000);
        // The finished state goes through the same check, which also proves that its packages
        // verify.
        EXPECT_EQ(checkAtKill(after, before, after), "");

        std::vector<std::pair<std::string, int64_t>> points;
        for (int64_t s = 1; s <= steps; ++s) points.emplace_back("step", s);
        std::set<int64_t> offsets;
        // Spreads the offsets evenly from the first byte to the last: 10001 bytes and 5 points
        // give 1, 2501, 5001, 7501 and 10001. The set drops repeats, and the max avoids dividing
        // by zero when one point is asked for.
        for (int i = 0; i < bytePoints; ++i)
            offsets.insert(1 + (bytes - 1) * i / std::max(1, bytePoints - 1));
        for (int64_t b : offsets) points.emplace_back("byte", b);

        for (const auto& [unit, at] : points) {
            SCOPED_TRACE(work + " killed at " + unit + " " + std::to_string(at));
            reseed();
            status = run(work, unit, at);
            // Any other ending means the work finished or broke before the kill point. That is
            // recorded, and the loop goes on with the remaining points.
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
                ADD_FAILURE() << "the kill point was not reached (status " << status << ")\n"
                              << childLog();
                continue;
            }
            // Has to come before the restart, which changes root().
            EXPECT_EQ(checkAtKill(snapshot(root()), before, after), "");
            // No reseed here: the second run must cope with exactly what the kill left behind, and
            // "count" lets it run to the end.
            status = run(work, "count", 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the restarted work failed\n"
                << childLog();
            Files again = snapshot(root());
            again.erase("counts");
            // Equal size, together with every file being found in `after`, makes the two sets the
            // same, so a leftover temporary file fails here.
            EXPECT_EQ(again.size(), after.size());
            for (const auto& [rel, content] : again) {
                auto want = after.find(rel);
                EXPECT_TRUE(want != after.end() && want->second == content)
                    << rel << " differs from an unbroken run (" << content.size() << " bytes)";
            }
        }
        std::cout << work << ": " << steps << " step points, " << offsets.size()
                  << " byte points\n";
        RecordProperty("killPoints", static_cast<int>(points.size()));
        return static_cast<int>(points.size());
    }

    // The helper strips the newline again before it uses the key.
    void seedKey() { seedFiles["key.pub"] = yr::vdx::toHex(pk.data(), pk.size()) + "\n"; }

    fs::path top;
    yr::vdx::PublicKey pk{};
    yr::vdx::SecretKey sk{};
    Files seedFiles;                    // the root before the work
    std::vector<std::string> tracked_;  // the client's own files
    Files passing;                      // files the work writes whole on its way
    std::unique_ptr<httplib::Server> server;
    std::thread serverThread;
};

TEST_F(KillSweep, FirstRunCopy) {
    // The shipped packages carry this version because the helper fails unless the loaded base
    // package has exactly it.
    const std::string app = VdxUtils::getAppResVersion();
    Files shipped = {
        {"app/base.vdx", package("nb", "base.vdx", app, entries("base-new", 6, 40000))},
        {"app/extend.vdx", package("ne", "extend.vdx", app, entries("ext-new", 4, 30000))}};
    Files older = {
        {"storage/base.vdx", package("ob", "base.vdx", "0.1.5.0", entries("base-old", 5, 30000))},
        {"storage/extend.vdx", package("oe", "extend.vdx", "0.1.5.0", entries("ext", 3, 20000))}};
    // The very first run (nothing stored yet), and the run after an app update (older packages
    // stored, replaced).
    for (bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "first run" : "after an app update");
        seedFiles = shipped;
        if (!firstRun) seedFiles.insert(older.begin(), older.end());
        // seedFiles was assigned anew in this round, which dropped the key, so it is added again.
        seedKey();
        tracked_ = {"storage/base.vdx", "storage/extend.vdx"};
        // The 20 byte offsets alone reach this limit once the work writes more than 10000 bytes;
        // the step points come on top.
        EXPECT_GE(sweep("copy", 20), 20);
    }
}

TEST_F(KillSweep, DownloadAndMoveIntoPlace) {
    seedKey();
    seedFiles["storage/base.vdx"] =
        package("ob", "base.vdx", "0.1.6.0", entries("base-old", 4, 30000));
    seedFiles["storage/extend.vdx"] =
        package("oe", "extend.vdx", "0.1.6.0", entries("ext", 3, 20000));
    // Started before the packages exist, because the items list needs the URL; the helper asks for
    // the files only once the sweep runs.
    std::string url = serve();
    std::string items;
    for (const auto& [file, name, tag] :
         {std::tuple{"base_0.1.7.0_pvr.vdx", "base.vdx", "base-new"},
          std::tuple{"extend_0.1.7.0_pvr.vdx", "extend.vdx", "ext-new"}}) {
        std::string bytes = package(file, name, "0.1.7.0", entries(tag, 5, 35000));
        // Blank-separated in the order in which the helper reads them: address, checksum, name.
        items += url + file + " " + md5Hex(bytes) + " " + file + "\n";
        // Between download and move the package may lie here under its final name, but only with
        // exactly these bytes.
        passing[std::string("storage/download/") + file] = bytes;
    }
    seedFiles["items"] = items;
    tracked_ = {"storage/base.vdx", "storage/extend.vdx"};
    EXPECT_GE(sweep("download", 30), 30);
}

TEST_F(KillSweep, PatchMergeOfBaseAndExtendTogether) {
    seedKey();
    // The new base differs by one entry removed, one changed and one added, so the merge meets all
    // three cases; extend only has one entry replaced.
    auto baseOld = entries("base", 6, 30000), baseNew = baseOld;
    baseNew.erase("res/base/1.bin");
    baseNew["res/base/3.bin"] = "changed";
    baseNew["res/base/new.bin"] = std::string(50000, 'b');
    auto extOld = entries("ext", 4, 25000), extNew = extOld;
    extNew["res/ext/0.bin"] = std::string(40000, 'e');
    seedFiles["storage/base.vdx"] = package("ob", "base.vdx", "0.1.6.0", baseOld);
    seedFiles["storage/extend.vdx"] = package("oe", "extend.vdx", "0.1.6.0", extOld);
    package("nb", "base.vdx", "0.1.7.0", baseNew);
    package("ne", "extend.vdx", "0.1.7.0", extNew);
    std::vector<std::string> sections;
    for (const char* which : {"b", "e"}) {
        // The letter picks the files by name: "ob" and "nb" give the patch "pb", "oe" and "ne"
        // give "pe".
        std::string out = (top / "fixture" / (std::string("p") + which)).string(), err;
        ASSERT_TRUE(yr::vdx::buildPatch((top / "fixture" / (std::string("o") + which)).string(),
                                        (top / "fixture" / (std::string("n") + which)).string(), sk,
                                        out, &err))
            << err;
        sections.push_back(out);
    }
    std::string multi = (top / "fixture/step.vdx").string();
    ASSERT_EQ(yr::vdx::writeMultiPatch(sections, multi), "");
    seedFiles[std::string("storage/") + crashdata::kPatchName] = readAll(multi);
    // The merge may leave each section as a file of its own, numbered in the order of `sections`:
    // section0 is the base patch and section1 the extend patch.
    for (size_t i = 0; i < sections.size(); ++i)
        passing[std::string("storage/") + crashdata::kPatchName + ".section" + std::to_string(i)] =
            readAll(sections[i]);
    tracked_ = {"storage/base.vdx", "storage/extend.vdx"};
    EXPECT_GE(sweep("merge", 30), 30);
}

TEST_F(KillSweep, UserDefaultsFlush) {
    seedKey();
    std::string store = std::string("storage/") + crashdata::kDefaultsName;
    {
        // The old store as the client itself wrote it.
        auto& ud = yr::UserDefault::getInstance();
        // Written in this process under fixture/, so the seed has the store's own format; its
        // bytes are then copied into seedFiles.
        ud.setStorePath((top / "fixture" / crashdata::kDefaultsName).string());
        crashdata::putDefaults(ud, crashdata::oldDefaults());
        ASSERT_TRUE(ud.flush());
        ud.setStorePath("");
    }
    seedFiles[store] = readAll(top / "fixture" / crashdata::kDefaultsName);
    tracked_ = {store};
    sweep("defaults", 30);
    // Old and new are the values themselves, not only whole files.
    EXPECT_TRUE(nlohmann::json::parse(seedFiles[store]) ==
                crashdata::asJson(crashdata::oldDefaults()));
    // After the sweep root() still holds the last run's result, so this reads a store written
    // after a kill and a restart, provided the last point was reached.
    EXPECT_TRUE(nlohmann::json::parse(readAll(root() / store)) ==
                crashdata::asJson(crashdata::newDefaults()));
}

}  // namespace
