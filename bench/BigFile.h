#pragma once
// Helpers of the whole-file benchmarks: timing and a large file of non-repeating bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bigfile {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Writes `mib` MiB of pseudo-random bytes; each 1 MiB block also goes to `each` when given.
inline void write(const std::string& path, size_t mib,
                  const std::function<void(const char*, size_t)>& each = nullptr) {
    std::vector<char> block(1 << 20);
    uint32_t x = 7;
    for (auto& c : block) c = static_cast<char>((x = x * 1664525 + 1013904223) >> 24);
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < mib; ++i) {
        block[i % block.size()] ^= 1;
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        if (each) each(block.data(), block.size());
    }
}

}  // namespace bigfile
