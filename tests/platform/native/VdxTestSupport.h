/*
 * Gives the package tests a private temporary folder, a key pair and helpers that build, read,
 * overwrite and damage files in it. The folder lives as long as the VdxFixtureFiles object and is
 * deleted with it.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/native/Vdx.h"

// Small packages built in a temporary folder with a fresh key pair.
struct VdxFixtureFiles {
    std::filesystem::path dir;
    yr::vdx::PublicKey pk{};
    yr::vdx::SecretKey sk{};

    // The folder name is made of the tag and the process id. Two live fixtures with the same tag
    // in one process would share a folder, and the second would wipe the first one's files.
    explicit VdxFixtureFiles(const std::string& tag) {
        dir = std::filesystem::temp_directory_path() /
              ("vdx-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        yr::vdx::generateKeyPair(pk, sk);
    }
    ~VdxFixtureFiles() { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Builds a package of the given entries; compressed unless level 0.
    std::string build(const std::string& file, const std::map<std::string, std::string>& entries,
                      uint32_t sub, const std::string& name = "base.vdx", uint32_t main = 1,
                      int level = 3) const {
        std::vector<yr::vdx::Source> sources;
        // Each source captures its own copy of the data and returns a copy, so it can be called
        // more than once.
        for (const auto& [p, data] : entries)
            sources.push_back({p, [data = data]() -> std::optional<std::string> { return data; }});
        yr::vdx::BuildOptions o;
        o.name = name;
        o.mainVersion = main;
        o.subVersion = sub;
        o.zstdLevel = level;
        std::string out = path(file);
        std::string err;
        // A failed build throws, which ends the test instead of letting it go on with a missing
        // package.
        if (!yr::vdx::buildPackage(sources, o, sk, out, &err)) throw std::runtime_error(err);
        return out;
    }
};

inline std::string readFileBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFileBytes(const std::string& p, const std::string& s) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the next open.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

// XOR with 1 changes any byte value, and a second call at the same place restores it. The position
// must lie inside the file.
inline void flipByte(const std::string& p, size_t at) {
    std::string s = readFileBytes(p);
    s[at] = static_cast<char>(s[at] ^ 0x01);
    writeFileBytes(p, s);
}
