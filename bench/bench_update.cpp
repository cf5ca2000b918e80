// A resource update of MiB (default 256) from the devserver on loopback: the client's download
// and patch path (ResManager::startDownload -> DownloadManager -> YRDownload with its MD5 and
// fsync, then PatchManager -> YRPackageManager's merge, complete and remount), driven by the
// host's frame loop on the real clock, against `curl -o FILE URL` plus `vdxpack merge` of the
// same patch, both timed in this one program against the same devserver, alternating.
// Also the largest gap between two passes of the frame loop while the client's update runs.
// Targets: ratio ours/reference at most 1.2; no gap over 20 ms.
// Usage: bench_update [MiB=256] [rounds=3]. The fixture is made under <build>/bench-update.
#include <openssl/evp.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BigFile.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Scene.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRDownload.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "platform/render/OffscreenRenderer.h"
#include "src/VdxUtils.h"
#include "src/object/res/DownloadManager.h"
#include "src/object/res/PatchManager.h"
#include "src/object/res/ResManager.h"
#include "tests/e2e/DevServerHarness.h"

namespace fs = std::filesystem;
using bigfile::Clock;
using bigfile::median;
using bigfile::seconds;

namespace {

const fs::path kBuild = LOGIN_BINARY_DIR;
const std::string kPatchName = "patch_0.1.7.0_pvr.vdx";

std::string fileMd5(const fs::path& p) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    std::ifstream in(p, std::ios::binary);
    std::vector<char> buf(1 << 20);
    while (in.read(buf.data(), std::streamsize(buf.size())) || in.gcount() > 0)
        EVP_DigestUpdate(ctx, buf.data(), size_t(in.gcount()));
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_DigestFinal_ex(ctx, d, &n);
    EVP_MD_CTX_free(ctx);
    return yr::vdx::toHex(d, n);
}

// 1 MiB of bytes that no compressor shrinks, different for each seed.
std::string noise(uint64_t seed) {
    std::string out(1 << 20, '\0');
    uint64_t x = seed * 0x9e3779b97f4a7c15ull + 1;
    for (size_t i = 0; i < out.size(); i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(out.data() + i, &x, 8);
    }
    return out;
}

// base.vdx 0.1.6.0 (a few small entries) and a patch to 0.1.7.0 that adds `mib` entries of
// 1 MiB each: the patch is the update's size. Made once per size; the MD5 is kept beside.
struct Fixture {
    fs::path dir, oldPackage, patch;
    std::string md5;
};

Fixture makeFixture(size_t mib) {
    Fixture f;
    f.dir = kBuild / "bench-update";
    fs::path files = f.dir / "files";
    f.oldPackage = f.dir / "base-0.1.6.0.vdx";
    f.patch = files / kPatchName;
    fs::path stamp = f.dir / ("made-" + std::to_string(mib) + ".md5");
    if (fs::exists(stamp) && fs::exists(f.patch) && fs::exists(f.oldPackage)) {
        std::ifstream(stamp) >> f.md5;
        return f;
    }
    fs::remove_all(f.dir);
    fs::create_directories(files);
    yr::vdx::SecretKey sk{};
    std::string err;
    if (!yr::vdx::readKeyFile((kBuild / "assets/keys/vdx.secret").string(), sk.data(), sk.size(),
                              &err))
        throw std::runtime_error(err);
    auto small = [] {
        std::vector<yr::vdx::Source> src;
        for (int i = 0; i < 8; ++i)
            src.push_back({"ui/part" + std::to_string(i) + ".txt", [i] {
                               return std::optional<std::string>(std::string(4096, char('a' + i)));
                           }});
        return src;
    };
    yr::vdx::BuildOptions o;
    o.name = "base.vdx";
    o.mainVersion = 1;
    o.zstdLevel = 0;
    o.subVersion = *VdxUtils::toVersionCount("0.1.6.0");
    if (!yr::vdx::buildPackage(small(), o, sk, f.oldPackage.string(), &err))
        throw std::runtime_error(err);
    auto src = small();
    for (size_t i = 0; i < mib; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "data/%05zu.bin", i);
        src.push_back({name, [i] { return std::optional<std::string>(noise(i + 1)); }});
    }
    o.subVersion = *VdxUtils::toVersionCount("0.1.7.0");
    fs::path newer = f.dir / "base-0.1.7.0.vdx";
    if (!yr::vdx::buildPackage(std::move(src), o, sk, newer.string(), &err) ||
        !yr::vdx::buildPatch(f.oldPackage.string(), newer.string(), sk, f.patch.string(), &err))
        throw std::runtime_error(err);
    fs::remove(newer);
    f.md5 = fileMd5(f.patch);
    std::ofstream(stamp) << f.md5;
    return f;
}

// A storage folder holding only the old package.
void freshStore(const fs::path& store, const Fixture& f) {
    fs::remove_all(store);
    fs::create_directories(store / "download");
    fs::copy_file(f.oldPackage, store / "base.vdx");
}

// CPU time of the calling thread, so that a pass stretched by a busy machine is told apart from
// a pass that works long.
double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct ClientRun {
    double seconds = 0;
    double maxGapMs = 0;
    double meanGapMs = 0;
    double maxPassMs = 0;     // wall time of the longest pass (tick, events, draw)
    double maxPassCpuMs = 0;  // the main thread's CPU time in its most costly pass
    bool ok = false;
};

// The client's path, as the update screen drives it, without the screen's fixed waits (its 1 s
// ticks and the 1.5 s spinner): download, stop, move (nothing to move), merge, complete.
ClientRun runClient(const fs::path& store, const std::string& url, const std::string& md5) {
    auto* pm = yr::YRPackageManager::Instance();
    pm->setStoragePath(store.string());
    pm->releaseLoadPackage();
    pm->addPackageName("base.vdx");
    ResManager::DownloadItem item;
    item.url = url;
    item.md5 = md5;
    item.name = "download//" + kPatchName;
    ResManager::Instance->patchUrlList = {item};

    enum class Phase { Downloading, Merging, Completing, Done, Failed } phase = Phase::Downloading;
    auto t0 = Clock::now();
    ResManager::Instance->startDownload([&](int code, int64_t, const std::string&, double) {
        if (code == yr::kOnError) phase = Phase::Failed;
        if (code != yr::kOnComplete) return;
        DownloadManager::Instance->stop();
        DownloadManager::Instance->moveDownloadedFile([&](DownloadManager::MoveResult r) {
            if (!r.ok || !r.moved.empty()) {
                phase = Phase::Failed;
                return;
            }
            phase = Phase::Merging;
            PatchManager::Instance->registerCallBack([&](int event, int, int64_t, int64_t) {
                if (event == yr::eOnError) phase = Phase::Failed;
                if (event != yr::eOnSuccess || phase == Phase::Failed) return;
                phase = Phase::Completing;
                PatchManager::Instance->complete([&] { phase = Phase::Done; });
            });
            PatchManager::Instance->startPatch(DownloadManager::Instance->getDownloadList());
        });
    });

    // The host's loop: a scene that animates, so that every pass draws.
    yr::Director& d = yr::Director::getInstance();
    auto renderer = yr::OffscreenRenderer::create(960, 640);
    yr::FrameLoop loop(renderer.get(), 60);
    std::vector<double> gaps;
    auto last = Clock::now();
    double maxPass = 0, maxPassCpu = 0;
    while (phase != Phase::Done && phase != Phase::Failed) {
        auto passStart = Clock::now();
        double cpuStart = threadCpuMs();
        int64_t sleep = loop.step();
        maxPass = std::max(maxPass, seconds(Clock::now() - passStart) * 1000);
        maxPassCpu = std::max(maxPassCpu, threadCpuMs() - cpuStart);
        if (sleep > 0) yr::MainThreadQueue::instance().waitFor(sleep);
        auto now = Clock::now();
        gaps.push_back(seconds(now - last) * 1000);
        last = now;
        if (seconds(now - t0) > 120) break;
    }
    ClientRun r;
    r.seconds = seconds(Clock::now() - t0);
    r.ok = phase == Phase::Done && pm->readFileFrom("base.vdx", "data/00000.bin").has_value();
    (void)d;
    r.maxPassMs = maxPass;
    r.maxPassCpuMs = maxPassCpu;
    for (double g : gaps) {
        r.maxGapMs = std::max(r.maxGapMs, g);
        r.meanGapMs += g / double(gaps.size());
    }
    PatchManager::Instance->unregisterCallBack();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    yr::setLogToStderr(false);
    Fixture f = makeFixture(mib);
    fs::path ours = f.dir / "client", ref = f.dir / "reference";
    e2e::DevServerProcess server(
        {"--files", (f.dir / "files").string(), "--state", (f.dir / "roles.json").string()});
    std::string url = server.url("/files/" + kPatchName);
    std::string pub = (kBuild / "assets/keys/vdx.public").string();

    GameConfigData config;
    config.dataDir = ours.string();
    config.platform = "android";
    YRGameConfig::getInstance()->setData(config);
    auto* pm = yr::YRPackageManager::Instance();
    if (!pm->setPublicKeyHex([&] {
            std::ifstream in(pub);
            std::string hex;
            in >> hex;
            return hex;
        }())) {
        std::fprintf(stderr, "cannot read %s\n", pub.c_str());
        return 1;
    }
    auto scene = yr::Scene::create();
    yr::Director::getInstance().runWithScene(scene);
    auto spinner = yr::Node::create();
    scene->addChild(spinner);
    spinner->runAction(yr::RepeatForever::create(yr::RotateBy::create(1.0f, 360)));
    PatchManager patches;
    DownloadManager downloads;
    ResManager res{ResManager::Services{}};

    std::vector<double> refTimes, ourTimes, ratios, maxGaps, meanGaps, maxPasses, maxCpus;
    for (int r = 0; r < rounds; ++r) {
        freshStore(ref, f);
        ::sync();  // the previous round's writes are not this one's cost
        std::string cmd = "curl -s -o '" + (ref / "download" / kPatchName).string() + "' '" + url +
                          "' && '" + (kBuild / "tools/vdxpack").string() + "' merge '" +
                          ref.string() + "' '" + (ref / "download" / kPatchName).string() +
                          "' --pubkey '" + pub + "'";
        auto t0 = Clock::now();
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "reference run failed: %s\n", cmd.c_str());
            return 1;
        }
        refTimes.push_back(seconds(Clock::now() - t0));

        freshStore(ours, f);
        ::sync();
        ClientRun run = runClient(ours, url, f.md5);
        if (!run.ok) {
            std::fprintf(stderr, "client update failed (round %d)\n", r + 1);
            return 1;
        }
        ourTimes.push_back(run.seconds);
        ratios.push_back(run.seconds / refTimes.back());
        maxGaps.push_back(run.maxGapMs);
        meanGaps.push_back(run.meanGapMs);
        maxPasses.push_back(run.maxPassMs);
        maxCpus.push_back(run.maxPassCpuMs);
        std::printf(
            "round %d: reference %.3f s, client %.3f s, ratio %.2f, largest frame gap "
            "%.1f ms, longest pass %.1f ms (CPU %.1f ms)\n",
            r + 1, refTimes.back(), run.seconds, ratios.back(), run.maxGapMs, run.maxPassMs,
            run.maxPassCpuMs);
        std::fflush(stdout);
    }
    yr::Director::getInstance().reset();
    pm->reset();
    fs::remove_all(ours);
    fs::remove_all(ref);
    std::printf("update of %zu MiB (one patch) from the devserver on loopback, %d rounds\n", mib,
                rounds);
    std::printf("  curl -o + vdxpack merge:        %.3f s (median)\n", median(refTimes));
    std::printf("  client download + merge:        %.3f s (median)\n", median(ourTimes));
    std::printf("  ratio client/reference:         %.2fx median, %.2f-%.2f (target <= 1.20)\n",
                median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf(
        "  largest frame-loop gap:         %.1f ms (worst round; target <= 20), mean "
        "%.1f ms\n",
        *std::max_element(maxGaps.begin(), maxGaps.end()), median(meanGaps));
    std::printf("  longest pass of the loop:       %.1f ms wall, most CPU in one pass %.1f ms\n",
                *std::max_element(maxPasses.begin(), maxPasses.end()),
                *std::max_element(maxCpus.begin(), maxCpus.end()));
    return 0;
}
