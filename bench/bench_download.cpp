// Download of a 1 GiB file from a loopback HTTP server with the MD5 check, beside
// `curl URL | md5sum`, both timed in this one program against the same server, alternating.
// Target: our speed at least 0.9x the pipe's. Usage: bench_download [MiB=1024] [rounds=3]
#include <fcntl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "BigFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRDownload.h"

namespace fs = std::filesystem;
using bigfile::Clock;
using bigfile::median;
using bigfile::seconds;

int main(int argc, char** argv) {
    size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    fs::path dir = fs::path("/tmp") / ("bench-dl-" + std::to_string(::getpid()));
    fs::create_directories(dir / "out");
    std::string src = (dir / "served.bin").string();
    // The shift turns MiB into bytes, so 1024 gives 1,073,741,824. This equals the file length, as
    // bigfile::write puts out mib blocks of 1 << 20 bytes each.
    size_t size = mib << 20;
    std::string md5;
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
        // The digest is fed block by block while the file is written, so the expected MD5 is ready
        // without reading the file back.
        bigfile::write(src, mib, [ctx](const char* p, size_t n) { EVP_DigestUpdate(ctx, p, n); });
        unsigned char d[16];
        unsigned n = 0;
        EVP_DigestFinal_ex(ctx, d, &n);
        EVP_MD_CTX_free(ctx);
        // Room for 32 hex digits and the terminator. Each snprintf writes two digits and a NUL,
        // which the next one overwrites: byte 0x0a at i = 1 puts "0a" at hex[2] and hex[3].
        char hex[33];
        for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
        md5 = hex;
    }
    int fd = ::open(src.c_str(), O_RDONLY);
    const char* data = static_cast<const char*>(::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));

    httplib::Server server;
    server.Get("/served.bin", [&](const httplib::Request&, httplib::Response& res) {
        // httplib calls the provider again with a higher offset until size bytes are sent. Each
        // call passes on at most 1 MiB straight from the mapping, so with 1.5 MiB left it sends 1
        // MiB, then 0.5 MiB.
        res.set_content_provider(size, "application/octet-stream",
                                 [data, size](size_t offset, size_t length, httplib::DataSink& sink) {
                                     size_t n = std::min<size_t>(length, 1 << 20);
                                     if (offset + n > size) n = size - offset;
                                     return sink.write(data + offset, n);
                                 });
    });
    // Binding comes first because the system picks the port here and the URL needs it. Requests
    // start only after the serving thread reports that it is running.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/served.bin";
    yr::setLogToStderr(false);

    std::vector<double> pipeTimes, ourTimes;
    for (int r = 0; r < rounds; ++r) {
        std::string cmd = "curl -s '" + url + "' | md5sum > '" + (dir / "pipe.md5").string() + "'";
        auto t0 = Clock::now();
        if (std::system(cmd.c_str()) != 0) return 1;
        pipeTimes.push_back(seconds(Clock::now() - t0));

        auto dl = yr::YRDownload::create();
        dl->setStoragePath((dir / "out").string());
        dl->addPackageUrl(url, md5, "served.vdx");
        bool complete = false, failed = false;
        dl->setDelegate(std::make_unique<yr::YRDownloadDelegate>(
            [&](int code, int64_t, const std::string&, double) {
                if (code == yr::kOnComplete) complete = true;
                if (code == yr::kOnError) failed = true;
            }));
        // The clock starts after the object is set up, so the figure covers startDownload() up to
        // the callback that sets complete or failed.
        t0 = Clock::now();
        dl->startDownload();
        while (!complete && !failed) {
            // Waits in steps of about one 60 Hz frame (16,667 microseconds), then drains the
            // queue. The loop ends only when the delegate has set one of the two flags.
            yr::MainThreadQueue::instance().waitFor(16667);
            yr::MainThreadQueue::instance().drain();
        }
        ourTimes.push_back(seconds(Clock::now() - t0));
        if (failed) {
            std::fprintf(stderr, "download failed\n");
            return 1;
        }
        // Removed so that the next round starts without a finished file in the output folder.
        fs::remove(dir / "out/served.vdx");
    }
    // stop() makes listen_after_bind() return; without it the join would wait for ever.
    server.stop();
    serving.join();
    fs::remove_all(dir);
    double pipe = median(pipeTimes), ours = median(ourTimes);
    std::printf("download of %zu MiB over loopback, %d rounds (medians)\n", mib, rounds);
    std::printf("  curl | md5sum:            %.3f s (nothing written)\n", pipe);
    std::printf("  YRDownload + MD5 + file:  %.3f s (written, fsynced, renamed)\n", ours);
    // Speed is the inverse of time, hence pipe over ours: 2.0 s against 2.5 s gives 0.80x, which
    // misses the target.
    std::printf("  speed ratio ours/pipe:    %.2fx (target >= 0.90)\n", pipe / ours);
    return 0;
}
