// Feeds arbitrary bytes to the package reader: opening, walking the index, reading entries and
// the full verify must never crash, hang or read out of bounds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/native/Vdx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("fuzz_vdx", 0);
    if (fd < 0) return 0;
    size_t off = 0;
    while (off < size) {
        ssize_t n = write(fd, data + off, size - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
    }
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    std::string err;
    // Unsigned inspection reaches the directory and chunk parsers.
    if (auto r = yr::vdx::Reader::open(path, nullptr, &err)) {
        int reads = 0;
        r->forEach(
            [&](const yr::vdx::Entry& e) {
                if (reads++ < 64) (void)r->readEntry(e, &err);
            },
            &err);
        (void)r->find("main.lua");
        (void)r->read("a/b");
        (void)r->verifyAll(&err);
    }
    yr::vdx::PublicKey key{};
    (void)yr::vdx::Reader::open(path, &key, &err);
    close(fd);
    return 0;
}
