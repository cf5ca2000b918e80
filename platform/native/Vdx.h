#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The .vdx package and patch format (docs/vdx.md): reading with bounds checks and signature and
// hash verification, building, diffing and merging.
namespace yr::vdx {

constexpr size_t kHeaderSize = 192;
constexpr size_t kSignedSize = 128;
constexpr uint16_t kFormatVersion = 1;
constexpr uint32_t kMaxEntries = 1'000'000;
constexpr size_t kMaxPathLength = 1024;
constexpr uint64_t kMaxEntrySize = 1ull << 30;
constexpr uint32_t kChunkEntries = 256;
constexpr uint32_t kMaxChunkEntries = 4096;

enum class Kind : uint8_t { Package = 0, Patch = 1 };
enum class Compression : uint8_t { None = 0, Zstd = 1 };

using PublicKey = std::array<unsigned char, 32>;
using SecretKey = std::array<unsigned char, 64>;
using Digest = std::array<unsigned char, 32>;

struct Entry {
    std::string path;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t storedSize = 0;
    Compression compression = Compression::None;
    Digest hash{};
};

struct PatchInfo {
    std::string target;  // package file name the patch applies to
    uint32_t targetMain = 0;
    uint32_t fromSub = 0;
    uint32_t toSub = 0;
    std::vector<std::string> removed;
    uint64_t resultOffset = 0;  // the result's signed header and index, verbatim
    uint64_t resultSize = 0;
    Digest resultDigest{};
};

// A path inside a package: relative, "/"-separated, no empty, "." or ".." part, no backslash or
// NUL, at most kMaxPathLength bytes.
bool isValidPath(std::string_view path);
Digest sha256(std::string_view data);
std::string toHex(const unsigned char* p, size_t n);
bool fromHex(std::string_view hex, unsigned char* out, size_t n);

// Key pairs (files hold the key as hex text on one line).
void generateKeyPair(PublicKey& pk, SecretKey& sk);
bool writeKeyFile(const std::string& path, const unsigned char* key, size_t n, std::string* error);
bool readKeyFile(const std::string& path, unsigned char* key, size_t n, std::string* error);
PublicKey publicKeyOf(const SecretKey& sk);

// An open package or patch. Opening checks the header's signature and the directory; each
// index chunk is checked against its signed digest when first used, and each entry's hash on
// every read. All methods are safe to call from several threads.
class Reader {
public:
    // key == nullptr opens without checking the signature (inspection only).
    static std::shared_ptr<Reader> open(const std::string& path, const PublicKey* key,
                                        std::string* error);
    ~Reader();

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    uint32_t mainVersion() const { return main_; }
    uint32_t subVersion() const { return sub_; }
    uint32_t entryCount() const { return entryCount_; }
    const std::array<unsigned char, 8>& keyId() const { return keyId_; }
    bool signatureChecked() const { return signed_; }
    const PatchInfo& patch() const { return patch_; }
    const std::string& path() const { return filePath_; }

    std::optional<Entry> find(std::string_view path, std::string* error = nullptr) const;
    // Content of an entry, its hash checked; nullopt with an error text on any failure.
    std::optional<std::string> read(std::string_view path, std::string* error = nullptr) const;
    std::optional<std::string> readEntry(const Entry& e, std::string* error = nullptr) const;
    // Stored (possibly compressed) bytes of an entry, unchecked.
    std::optional<std::string> readStored(const Entry& e) const;
    std::optional<std::string> readRegion(uint64_t offset, uint64_t size) const;
    // Every entry in path order (every chunk checked); false with an error on a bad chunk.
    bool forEach(const std::function<void(const Entry&)>& fn, std::string* error) const;
    // Every chunk and every entry's content checked.
    bool verifyAll(std::string* error) const;

private:
    Reader() = default;
    struct Chunk {
        uint64_t offset;
        uint32_t size;
        uint32_t count;
        Digest digest;
        std::string firstPath;
    };
    bool parse(const PublicKey* key, std::string* error);
    const std::vector<Entry>* chunk(size_t i, std::string* error) const;

    int fd_ = -1;
    uint64_t fileSize_ = 0;
    std::string filePath_;
    std::string name_;
    Kind kind_ = Kind::Package;
    uint32_t main_ = 0, sub_ = 0, entryCount_ = 0;
    uint64_t dataOffset_ = 0, dataEnd_ = 0, indexOffset_ = 0, dirOffset_ = 0;
    std::array<unsigned char, 8> keyId_{};
    bool signed_ = false;
    PatchInfo patch_;
    std::vector<Chunk> chunks_;
    mutable std::mutex mu_;
    mutable std::vector<std::unique_ptr<std::vector<Entry>>> loaded_;
};

// One file of a package to build: its path inside the package and a loader for its bytes.
struct Source {
    std::string path;
    std::function<std::optional<std::string>()> load;
};
struct BuildOptions {
    std::string name;
    uint32_t mainVersion = 0;
    uint32_t subVersion = 0;
    int zstdLevel = 3;  // 0: store every entry uncompressed
};

// Collects every regular file under dir (paths relative to it, sorted); false on a bad path.
bool collectFolder(const std::string& dir, std::vector<Source>& out, std::string* error);
// Builds a signed package (entries in path order, data contiguous).
bool buildPackage(std::vector<Source> sources, const BuildOptions& opts, const SecretKey& sk,
                  const std::string& outPath, std::string* error);
// Builds a signed patch that turns the package oldPath into newPath.
bool buildPatch(const std::string& oldPath, const std::string& newPath, const SecretKey& sk,
                const std::string& outPath, std::string* error);

// Merge outcome codes (mapped to the package manager's error codes).
enum class MergeResult { Ok, Unreadable, NoTarget, Mismatch, WriteFailed, BadResult, Stopped };
// Applies a verified patch to the package file targetPath, writing tmpPath, checking it against
// its signed index, fsyncing it and renaming it over targetPath. beforeRename may stop the merge
// there (tests: a kill). The target stays byte-identical on any failure.
MergeResult mergePatch(const std::string& targetPath, const Reader& patch, const PublicKey& key,
                       const std::string& tmpPath, std::string* error,
                       const std::function<bool()>& beforeRename = nullptr);

}  // namespace yr::vdx
