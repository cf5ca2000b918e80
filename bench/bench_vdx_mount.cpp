// Mounting a 50,000-entry package (open: header, signature, directory) and the first and later
// reads of an entry. Target: mount under 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/native/Vdx.h"
#include "platform/native/YRPackageManager.h"

namespace {

struct Package {
    std::filesystem::path dir;
    std::string file;
    yr::vdx::PublicKey pk{};
    Package() {
        dir = std::filesystem::temp_directory_path() / ("bench-vdx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        yr::vdx::SecretKey sk;
        yr::vdx::generateKeyPair(pk, sk);
        std::vector<yr::vdx::Source> src;
        for (int i = 0; i < 50000; ++i) {
            char path[64];
            std::snprintf(path, sizeof path, "ui/icons/set%02d/item_%05d.png", i % 50, i);
            std::string data = "png" + std::to_string(i);
            src.push_back({path, [data] { return std::optional<std::string>(data); }});
        }
        yr::vdx::BuildOptions o;
        o.name = "base.vdx";
        o.mainVersion = 1;
        o.subVersion = 0x00010600;
        file = (dir / "base.vdx").string();
        std::string err;
        if (!yr::vdx::buildPackage(src, o, sk, file, &err)) std::fprintf(stderr, "%s\n", err.c_str());
    }
    ~Package() { std::filesystem::remove_all(dir); }
};

Package& package() {
    static Package p;
    return p;
}

void BM_Mount50kEntries(benchmark::State& state) {
    auto& p = package();
    std::string err;
    for (auto _ : state) {
        auto r = yr::vdx::Reader::open(p.file, &p.pk, &err);
        benchmark::DoNotOptimize(r);
        if (!r) state.SkipWithError(err.c_str());
    }
}
BENCHMARK(BM_Mount50kEntries)->Unit(benchmark::kMicrosecond);

void BM_PackageManagerMountAndRelease(benchmark::State& state) {
    auto& p = package();
    auto* pm = yr::YRPackageManager::Instance();
    pm->setStoragePath(p.dir.string());
    pm->setPublicKey(p.pk);
    for (auto _ : state) {
        auto v = pm->addPackageName("base.vdx");
        benchmark::DoNotOptimize(v);
        pm->releaseLoadPackage();
    }
}
BENCHMARK(BM_PackageManagerMountAndRelease)->Unit(benchmark::kMicrosecond);

// A fresh mount, then one read: the chunk check plus the entry's hash.
void BM_FirstReadAfterMount(benchmark::State& state) {
    auto& p = package();
    std::string err;
    for (auto _ : state) {
        auto r = yr::vdx::Reader::open(p.file, &p.pk, &err);
        auto data = r->read("ui/icons/set07/item_25007.png", &err);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_FirstReadAfterMount)->Unit(benchmark::kMicrosecond);

void BM_ReadMounted(benchmark::State& state) {
    auto& p = package();
    std::string err;
    auto r = yr::vdx::Reader::open(p.file, &p.pk, &err);
    int i = 0;
    for (auto _ : state) {
        char path[64];
        int n = (i++ * 7919) % 50000;
        std::snprintf(path, sizeof path, "ui/icons/set%02d/item_%05d.png", n % 50, n);
        auto data = r->read(path, &err);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ReadMounted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
