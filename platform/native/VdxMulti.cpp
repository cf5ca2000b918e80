/*
 * Packs several patch files into one container and unpacks them again. The layout is an 8-byte
 * magic, an 8-byte count, then for each section an 8-byte length and its bytes, so 10- and 20-byte
 * sections make 16 + 18 + 28 = 62 bytes. Both directions hold the whole container in memory and
 * copy section bytes without looking inside them; signatures are left to whoever opens the
 * sections.
 */
#include "platform/native/VdxMulti.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/native/FileWorker.h"

namespace yr::vdx {
namespace {

// Writer and reader share this limit; the writer's error text repeats the number.
constexpr uint32_t kMaxSections = 64;

void putU64(std::string& out, uint64_t v) {
    // Most significant byte first whatever the host's order: 258 ends in the bytes 01 02.
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<char>((v >> (i * 8)) & 0xff));
}

uint64_t getU64(const std::string& in, size_t at) {
    uint64_t v = 0;
    // The cast keeps a byte from 0x80 up from being sign-extended over the bits already gathered.
    // Callers make sure that 8 bytes are there.
    for (size_t i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

std::optional<std::string> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sections of an earlier split of this patch, and the temporary files of one that was killed
// half-way (their names are random, so a new split would never replace them).
void removeOldSections(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    // For a.vdx this matches a.vdx.section0 and the same name with a suffix, but not a.vdx itself.
    std::string prefix = p.filename().string() + ".section";
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        if (n.compare(0, prefix.size(), prefix) == 0) fs::remove(e.path(), ec);
    }
}

}  // namespace

std::string writeMultiPatch(const std::vector<std::string>& sectionPaths,
                            const std::string& outPath) {
    if (sectionPaths.empty() || sectionPaths.size() > kMaxSections)
        return "a multi-target patch holds 1 to 64 sections";
    std::string out(kMultiPatchMagic, 8);
    putU64(out, sectionPaths.size());
    for (const auto& p : sectionPaths) {
        auto data = readAll(p);
        if (!data) return "cannot read " + p;
        putU64(out, data->size());
        out += *data;
    }
    // Reached only once every section has been read, so an unreadable one leaves outPath
    // untouched.
    return writeFileAtomic(outPath, out);
}

std::optional<std::vector<std::string>> splitMultiPatch(const std::string& path,
                                                        std::string* error) {
    auto data = readAll(path);
    if (!data || data->size() < 8 || data->compare(0, 8, kMultiPatchMagic, 8) != 0)
        return std::vector<std::string>{};
    auto bad = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    if (data->size() < 16) return bad("no section count");
    uint64_t count = getU64(*data, 8);
    if (count == 0 || count > kMaxSections) return bad("section count out of range");
    removeOldSections(path);
    std::vector<std::string> out;
    size_t at = 16;
    for (uint64_t i = 0; i < count; ++i) {
        // The subtraction cannot wrap, because each step keeps at <= size. Comparing against the
        // bytes left, rather than adding to at, also keeps a huge stored length from overflowing.
        if (data->size() - at < 8) return bad("cut short");
        uint64_t size = getU64(*data, at);
        at += 8;
        if (size > data->size() - at) return bad("a section runs past the end");
        std::string section = path + ".section" + std::to_string(i);
        std::string err = writeFileAtomic(section, std::string_view(*data).substr(at, size));
        if (!err.empty()) return bad(err);
        out.push_back(section);
        at += size;
    }
    if (at != data->size()) return bad("bytes after the last section");
    return out;
}

}  // namespace yr::vdx
