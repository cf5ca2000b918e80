// A downloaded patch file (a single patch or a multi-target one) merged by the package manager
// as an update merges it: queued from the download folder, merged on its worker, completed.
// The storage folder holds base.vdx and extend.vdx at 0.1.6.0, signed with a fixed key made
// here; the seeds are real patches to 0.1.6.1 made from them (FUZZ_PATCH_SEEDS=DIR writes them).
// Checks: no crash; one final success event per merge; a target either keeps its old bytes or
// becomes a package that verifies whole with the key.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/Vdx.h"
#include "platform/native/VdxMulti.h"
#include "platform/native/YRPackageManager.h"

namespace {

namespace vdx = yr::vdx;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Packages {
    std::string dir;
    vdx::PublicKey pk{};
    std::string base, extend;  // the 0.1.6.0 bytes

    Packages() {
        auto& scratch = fuzzfiles::Scratch::get();
        dir = scratch.dir() + "/";
        unsigned char seed[crypto_sign_SEEDBYTES] = {7};
        vdx::SecretKey sk{};
        check(sodium_init() >= 0 && crypto_sign_seed_keypair(pk.data(), sk.data(), seed) == 0);
        auto build = [&](const std::string& name, uint32_t sub,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         const std::string& out) {
            std::vector<vdx::Source> sources;
            for (const auto& [path, text] : files)
                sources.push_back({path, [t = text] { return std::optional<std::string>(t); }});
            vdx::BuildOptions o{name, 1, sub, 1};
            std::string err;
            check(vdx::buildPackage(sources, o, sk, out, &err));
        };
        const uint32_t from = 0x00010600, to = 0x00010601;
        std::string old = dir + "old/", fresh = dir + "new/";
        std::filesystem::create_directories(old);
        std::filesystem::create_directories(fresh);
        std::string big(3000, 'x');
        build("base.vdx", from, {{"main.lua", "print('a')"}, {"ui/a.png", big}, {"x/gone", "1"}},
              old + "base.vdx");
        build("base.vdx", to, {{"main.lua", "print('b')"}, {"ui/a.png", big}, {"ui/b.png", "2"}},
              fresh + "base.vdx");
        build("extend.vdx", from, {{"map/1", "m1"}}, old + "extend.vdx");
        build("extend.vdx", to, {{"map/1", "m1"}, {"map/2", "m2"}}, fresh + "extend.vdx");
        std::string err;
        check(vdx::buildPatch(old + "base.vdx", fresh + "base.vdx", sk, dir + "seed-base", &err));
        check(vdx::buildPatch(old + "extend.vdx", fresh + "extend.vdx", sk, dir + "seed-extend",
                              &err));
        check(vdx::writeMultiPatch({dir + "seed-base", dir + "seed-extend"}, dir + "seed-multi")
                  .empty());
        base = slurp(old + "base.vdx");
        extend = slurp(old + "extend.vdx");
        if (const char* out = std::getenv("FUZZ_PATCH_SEEDS"))
            for (const char* s : {"seed-base", "seed-extend", "seed-multi"})
                std::filesystem::copy_file(dir + s, std::string(out) + "/" + s,
                                           std::filesystem::copy_options::overwrite_existing);
        yr::setLogToStderr(false);
        auto* pm = yr::YRPackageManager::Instance();
        pm->setStoragePath(dir);
        pm->setPublicKey(pk);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Packages* p = new Packages();
    auto& scratch = fuzzfiles::Scratch::get();
    scratch.write("base.vdx", p->base);
    scratch.write("extend.vdx", p->extend);
    scratch.write("download/patch.vdx", data, size);
    auto* pm = yr::YRPackageManager::Instance();
    int successes = 0, errors = 0;
    pm->setPackageDelegateProtocl(
        std::make_unique<yr::YRPackageDelegate>([&](int event, int, int64_t, int64_t) {
            successes += event == yr::eOnSuccess;
            errors += event == yr::eOnError;
        }));
    pm->mergePackage("download//patch.vdx");
    pm->startMerge();
    pm->completePackage();
    yr::MainThreadQueue::instance().drain();
    check(successes == 1);
    for (const auto& [name, old] : {std::pair{"base.vdx", &p->base}, {"extend.vdx", &p->extend}}) {
        std::string now = slurp(p->dir + name);
        if (now == *old) continue;
        std::string err;
        auto r = vdx::Reader::open(p->dir + name, &p->pk, &err);
        check(r && r->kind() == vdx::Kind::Package && r->verifyAll(&err));
    }
    pm->releaseLoadPackage();
    return 0;
}
