/*
 * Writes, reads, compares and merges signed container files laid out as header, entry data, index
 * chunks and directory. The checks form a chain: the signature covers the header, the header holds
 * the directory's digest, the directory holds each chunk's digest, and a chunk holds the hash of
 * each entry's uncompressed content. buildPackage() and buildPatch() both end in writeContainer(),
 * while Reader checks header and directory on opening and loads chunks when they are first needed.
 * A patch carries the changed entries plus the new package's header and index verbatim, so
 * mergePatch() can rebuild that package under its existing signature. Paths are sorted throughout,
 * and both lookup and patch building depend on that.
 */
#include "platform/native/Vdx.h"

#include <fcntl.h>
// The low-level digest calls hash with OpenSSL's assembly without starting its provider tables
// (about 2 MB of library pages that nothing else here needs).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/engine/CrashPoint.h"

namespace yr::vdx {
namespace {

// The line ending and control byte at the end make a copy that went through newline conversion
// fail the magic check at once.
constexpr unsigned char kMagic[8] = {'Y', 'R', 'V', 'D', 'X', '\r', '\n', 0x1a};
// Per entry: path length, path, offset, size, stored size, compression, hash.
constexpr size_t kEntryFixed = 2 + 8 + 8 + 8 + 1 + 32;

// Returns false in every case so that callers can write "return fail(...)". A null error pointer
// is allowed and drops the text; functions that return something else call this only to store the
// message.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Integers are stored low byte first whatever the host's byte order: 0x0102 becomes the bytes 02
// 01. Cursor::u() reverses this.
void putU16(std::string& b, uint16_t v) {
    for (int i = 0; i < 2; ++i) b += static_cast<char>(v >> (8 * i));
}
void putU32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
}
void putU64(std::string& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b += static_cast<char>(v >> (8 * i));
}
void putStr(std::string& b, std::string_view s) {
    // The length field has 16 bits, so a string must not exceed 65535 bytes or the reader would
    // lose its place.
    putU16(b, static_cast<uint16_t>(s.size()));
    b.append(s);
}

// Bounds-checked little-endian cursor over a byte block.
class Cursor {
public:
    explicit Cursor(std::string_view d) : d_(d) {}
    // Failure is sticky: after one read that does not fit, later reads return zero or empty and do
    // not move. Callers can therefore read a row of fields and test ok() once, before using the
    // values.
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == d_.size(); }
    size_t pos() const { return pos_; }
    uint64_t u(int bytes) {
        if (!need(bytes)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(d_[pos_ + i])) << (8 * i);
        pos_ += bytes;
        return v;
    }
    std::string_view bytes(size_t n) {
        if (!need(n)) return {};
        auto s = d_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::string str() {
        size_t n = u(2);
        return std::string(bytes(n));
    }
    // Leaves out as it was when the bytes are not there, so ok() has to be checked before the
    // digest is used.
    void digest(Digest& out) {
        auto s = bytes(out.size());
        if (ok_) std::memcpy(out.data(), s.data(), out.size());
    }

private:
    bool need(size_t n) {
        // The subtraction cannot wrap because pos_ only advances after this check and so never
        // passes the end. Comparing pos_ + n with the size could overflow for a large n.
        if (!ok_ || d_.size() - pos_ < n) ok_ = false;
        return ok_;
    }
    std::string_view d_;
    size_t pos_ = 0;
    bool ok_ = true;
};

bool preadAll(int fd, char* out, uint64_t size, uint64_t offset) {
    while (size > 0) {
        ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before size bytes were read, which counts as failure: callers
        // ask for exact ranges and never want a partial block.
        if (n <= 0) return false;
        out += n;
        size -= static_cast<uint64_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool pwriteAll(int fd, const char* p, size_t n, uint64_t off) {
    while (n > 0) {
        // The loop advances by what pwrite() reports, not by what was asked, so a shorter length
        // from allow() just leads to another round. A result of zero ends in failure and not in an
        // endless loop.
        ssize_t w = ::pwrite(fd, p, crashpoint::allow(n), static_cast<off_t>(off));
        crashpoint::wrote(w);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
        off += static_cast<uint64_t>(w);
    }
    return true;
}

// a + b <= limit without overflow.
bool fits(uint64_t a, uint64_t b, uint64_t limit) { return a <= limit && b <= limit - a; }

// The explicit length 3 keeps the NUL in the set of forbidden characters; built from the plain
// literal, the view would end before it.
bool isPlainName(std::string_view n) {
    return !n.empty() && n.size() <= 255 && n != "." && n != ".." &&
           n.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A rename is recorded in the directory, so the directory itself needs an fsync for the new name
// to survive a power loss. Callers treat this as best effort, since the rename has already taken
// effect.
bool syncDirOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    crashpoint::step();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}

// What a writer needs of one entry.
struct Stored {
    Entry entry;
    std::string bytes;  // stored bytes
};

std::string compressIfSmaller(const std::string& data, int level, Compression& comp) {
    comp = Compression::None;
    if (level <= 0 || data.size() < 64) return data;
    std::string out(ZSTD_compressBound(data.size()), '\0');
    size_t n = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), level);
    // Compression must save more than a sixteenth to be worth unpacking on each read. For 1600
    // bytes the limit is 1600 - 100 = 1500, so 1499 compressed bytes are kept and 1500 are not. A
    // zstd error also falls back to the plain data.
    if (ZSTD_isError(n) || n >= data.size() - data.size() / 16) return data;
    out.resize(n);
    comp = Compression::Zstd;
    return out;
}

// kind and patch must agree: the writer adds the patch fields when patch is set, while the reader
// expects them when kind is Patch. The pointer is borrowed and has to stay valid until
// writeContainer() returns.
struct ContainerPlan {
    Kind kind = Kind::Package;
    std::string name;
    uint32_t main = 0, sub = 0;
    const PatchInfo* patch = nullptr;
    std::string resultBlob;  // patches: the result's header and index
};

// Writes header, entry data, chunks and directory; entries must be sorted by path. The bytes of
// each entry come from load(i) so that a large package never sits in memory whole.
bool writeContainer(const std::string& outPath, const ContainerPlan& plan,
                    std::vector<Entry>& entries,
                    const std::function<std::optional<std::string>(size_t)>& load,
                    const SecretKey& sk, std::string* error) {
    if (entries.size() > kMaxEntries) return fail(error, "too many entries");
    // All writing goes to a neighbouring .part file that is renamed at the end, so outPath holds
    // either what it held before or a complete container.
    std::string tmp = outPath + ".part";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + tmp + ": " + std::strerror(errno));
    auto bail = [&](std::string text) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(error, std::move(text));
    };
    // Reserves the header's place with zeros. Its offsets, digests and signature are known only
    // when everything else is written, so the real header is filled in last.
    std::string header(kHeaderSize, '\0');
    if (!writeAll(fd, header.data(), header.size())) return bail("write failed");
    uint64_t pos = kHeaderSize;
    for (size_t i = 0; i < entries.size(); ++i) {
        // load(i) must run before entries[i] is changed below. For a package it fills in size,
        // hash and compression; for a patch it uses the entry's old offset to find the bytes in
        // the source package.
        auto bytes = load(i);
        if (!bytes) return bail("cannot read " + entries[i].path);
        entries[i].offset = pos;
        entries[i].storedSize = bytes->size();
        if (!writeAll(fd, bytes->data(), bytes->size())) return bail("write failed");
        pos += bytes->size();
    }
    PatchInfo patch;
    if (plan.patch) {
        patch = *plan.patch;
        // The result blob follows the last entry and counts as part of the data section. Its
        // position is known only now, so it goes into a local copy of the patch info.
        patch.resultOffset = pos;
        patch.resultSize = plan.resultBlob.size();
        patch.resultDigest = sha256(plan.resultBlob);
        if (!writeAll(fd, plan.resultBlob.data(), plan.resultBlob.size()))
            return bail("write failed");
        pos += plan.resultBlob.size();
    }
    uint64_t dataSize = pos - kHeaderSize;
    uint64_t indexOffset = pos;

    std::string dir;
    putStr(dir, plan.name);
    if (plan.patch) {
        putStr(dir, patch.target);
        putU32(dir, patch.targetMain);
        putU32(dir, patch.fromSub);
        putU32(dir, patch.toSub);
        putU32(dir, static_cast<uint32_t>(patch.removed.size()));
        for (const auto& r : patch.removed) putStr(dir, r);
        putU64(dir, patch.resultOffset);
        putU64(dir, patch.resultSize);
        dir.append(reinterpret_cast<const char*>(patch.resultDigest.data()), 32);
    }
    uint32_t chunkCount = 0;
    // Cuts the sorted entries into runs of kChunkEntries, the last one possibly shorter. If the
    // constant were 100, 250 entries would give chunks of 100, 100 and 50. The directory gets each
    // chunk's position, size, count, digest and first path, enough for a lookup to load a single
    // chunk. No entries means no chunks.
    for (size_t first = 0; first < entries.size(); first += kChunkEntries) {
        size_t last = std::min(entries.size(), first + kChunkEntries);
        std::string chunk;
        for (size_t i = first; i < last; ++i) {
            const auto& e = entries[i];
            putStr(chunk, e.path);
            putU64(chunk, e.offset);
            putU64(chunk, e.size);
            putU64(chunk, e.storedSize);
            chunk += static_cast<char>(e.compression);
            chunk.append(reinterpret_cast<const char*>(e.hash.data()), 32);
        }
        Digest d = sha256(chunk);
        putU64(dir, pos);
        putU32(dir, static_cast<uint32_t>(chunk.size()));
        putU32(dir, static_cast<uint32_t>(last - first));
        dir.append(reinterpret_cast<const char*>(d.data()), 32);
        putStr(dir, entries[first].path);
        if (!writeAll(fd, chunk.data(), chunk.size())) return bail("write failed");
        pos += chunk.size();
        ++chunkCount;
    }
    // The directory comes last, and the reader insists that it ends exactly at the end of the
    // file, so nothing may be written after it.
    uint64_t dirOffset = pos;
    if (!writeAll(fd, dir.data(), dir.size())) return bail("write failed");
    Digest dirDigest = sha256(dir);
    PublicKey pk = publicKeyOf(sk);

    header.clear();
    header.append(reinterpret_cast<const char*>(kMagic), 8);
    putU16(header, kFormatVersion);
    header += static_cast<char>(plan.kind);
    header += '\0';
    putU32(header, plan.main);
    putU32(header, plan.sub);
    putU32(header, static_cast<uint32_t>(entries.size()));
    putU32(header, chunkCount);
    putU32(header, 0);
    putU64(header, kHeaderSize);
    putU64(header, dataSize);
    putU64(header, indexOffset);
    putU64(header, dirOffset);
    putU64(header, dir.size());
    header.append(reinterpret_cast<const char*>(dirDigest.data()), 32);
    // The first eight bytes of the public key serve as a key id, which lets the reader tell a
    // wrong key from a damaged signature.
    header.append(reinterpret_cast<const char*>(pk.data()), 8);
    // Pads the fields with zeros to the fixed signed length. The signature covers exactly these
    // bytes, so a header field has to be added before this line.
    header.resize(kSignedSize, '\0');
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(header.data()),
                         kSignedSize, sk.data());
    header.append(reinterpret_cast<const char*>(sig), sizeof sig);
    if (!pwriteAll(fd, header.data(), header.size(), 0)) return bail("write failed");
    // The data must be on disk before the rename; otherwise a power loss could leave the final
    // name on a file with missing contents.
    if (::fsync(fd) != 0) return bail("fsync failed");
    ::close(fd);
    if (::rename(tmp.c_str(), outPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail(error, "cannot rename to " + outPath + ": " + std::strerror(errno));
    }
    syncDirOf(outPath);
    return true;
}

std::string versionText(uint32_t v) {
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 255) + "." +
           std::to_string((v >> 8) & 255) + "." + std::to_string(v & 255);
}

struct SodiumInit {
    SodiumInit() {
        // sodium_init() returns 1 when the library is already set up, so only a negative value is
        // an error. Going on without the library is no option, hence the abort.
        if (sodium_init() < 0) std::abort();
    }
};
// A function-local static is initialised once even when several threads arrive together, so each
// user can call this freely.
void ensureSodium() { static SodiumInit once; }

}  // namespace

// Accepts only relative paths with '/' between non-empty parts. "a//b" and "a/" fail on an empty
// part, and "a/../b" fails on "..", so a path cannot climb out of a folder it is joined to.
bool isValidPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength || path.front() == '/') return false;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\\' || c == '\0') return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

Digest sha256(std::string_view data) {
    Digest d{};
    SHA256_CTX c;
    SHA256_Init(&c);
    SHA256_Update(&c, data.data(), data.size());
    SHA256_Final(d.data(), &c);
    return d;
}

std::string toHex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Needs exactly 2 * n digits of either case; "fF" gives 15 * 16 + 15 = 255. A bad digit stops the
// loop with the earlier bytes already written, so out is usable only after true.
bool fromHex(std::string_view hex, unsigned char* out, size_t n) {
    if (hex.size() != n * 2) return false;
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < n; ++i) {
        int hi = nib(hex[2 * i]), lo = nib(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

void generateKeyPair(PublicKey& pk, SecretKey& sk) {
    ensureSodium();
    crypto_sign_keypair(pk.data(), sk.data());
}

PublicKey publicKeyOf(const SecretKey& sk) {
    PublicKey pk{};
    // A libsodium Ed25519 secret key contains its public key, so this extracts it and needs no
    // other input.
    crypto_sign_ed25519_sk_to_pk(pk.data(), sk.data());
    return pk;
}

bool writeKeyFile(const std::string& path, const unsigned char* key, size_t n, std::string* error) {
    // Key length decides the mode: 64 bytes is a libsodium secret key, created with access for the
    // owner only, while a 32-byte public key may be read by others.
    bool secret = n == 64;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    if (fd < 0) return fail(error, "cannot write " + path + ": " + std::strerror(errno));
    std::string text = toHex(key, n) + "\n";
    bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok || fail(error, "cannot write " + path);
}

bool readKeyFile(const std::string& path, unsigned char* key, size_t n, std::string* error) {
    std::ifstream in(path);
    std::string hex;
    // Reads one whitespace-delimited word, so the newline written by writeKeyFile() does not count
    // towards the key's length.
    if (!in || !(in >> hex)) return fail(error, "cannot read key file " + path);
    if (!fromHex(hex, key, n))
        return fail(error, path + " does not hold a " + std::to_string(n) + "-byte key in hex");
    return true;
}

// --- Reader ---

Reader::~Reader() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<Reader> Reader::open(const std::string& path, const PublicKey* key,
                                     std::string* error) {
    // From here on the Reader owns the descriptor, so each early return closes it through the
    // destructor.
    std::shared_ptr<Reader> r(new Reader());
    r->filePath_ = path;
    r->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (r->fd_ < 0) {
        fail(error, "cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat st{};
    // The bounds checks rely on a fixed st_size and on reads at arbitrary offsets, which pipes and
    // devices do not offer.
    if (::fstat(r->fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(error, path + " is not a regular file");
        return nullptr;
    }
    r->fileSize_ = static_cast<uint64_t>(st.st_size);
    if (!r->parse(key, error)) return nullptr;
    return r;
}

// Checks run from the outside in: the signature before any offset is used, the section bounds
// before the directory is allocated, and its digest before it is parsed. A null key skips only the
// signature step and leaves signed_ unset, and mergePatch() turns away such a patch.
bool Reader::parse(const PublicKey* key, std::string* error) {
    if (fileSize_ < kHeaderSize) return fail(error, "file too short for a package header");
    std::string header(kHeaderSize, '\0');
    if (!preadAll(fd_, header.data(), kHeaderSize, 0)) return fail(error, "cannot read header");
    if (std::memcmp(header.data(), kMagic, 8) != 0) return fail(error, "not a vdx file");
    Cursor c(std::string_view(header).substr(8));
    uint16_t version = static_cast<uint16_t>(c.u(2));
    if (version != kFormatVersion)
        return fail(error, "unsupported format version " + std::to_string(version));
    uint8_t kind = static_cast<uint8_t>(c.u(1));
    uint8_t flags = static_cast<uint8_t>(c.u(1));
    if (kind > 1 || flags != 0) return fail(error, "bad kind or flags");
    kind_ = static_cast<Kind>(kind);
    main_ = static_cast<uint32_t>(c.u(4));
    sub_ = static_cast<uint32_t>(c.u(4));
    entryCount_ = static_cast<uint32_t>(c.u(4));
    uint32_t chunkCount = static_cast<uint32_t>(c.u(4));
    // Steps over the four bytes that the writer sets to zero; without this each later field would
    // be read four bytes too early.
    c.u(4);
    dataOffset_ = c.u(8);
    uint64_t dataSize = c.u(8);
    indexOffset_ = c.u(8);
    dirOffset_ = c.u(8);
    uint64_t dirSize = c.u(8);
    Digest dirDigest;
    c.digest(dirDigest);
    auto kid = c.bytes(8);
    std::memcpy(keyId_.data(), kid.data(), 8);

    if (key) {
        ensureSodium();
        // The id only selects the error message. The signature is then verified with the caller's
        // key, not with anything taken from the file.
        if (std::memcmp(key->data(), keyId_.data(), 8) != 0)
            return fail(error, "signed with another key (key id " + toHex(keyId_.data(), 8) + ")");
        if (crypto_sign_verify_detached(
                reinterpret_cast<const unsigned char*>(header.data()) + kSignedSize,
                reinterpret_cast<const unsigned char*>(header.data()), kSignedSize,
                key->data()) != 0)
            return fail(error, "signature does not verify");
        signed_ = true;
    }
    if (entryCount_ > kMaxEntries) return fail(error, "too many entries");
    // Sections must follow each other and end with the file. fits() matters here: with dirOffset_
    // 100 and dirSize 2^64 - 50 a plain sum wraps to 50 and looks small, while fits() compares
    // dirSize with fileSize_ - 100 and refuses. The sum in the last test can therefore no longer
    // wrap.
    if (dataOffset_ != kHeaderSize || !fits(dataOffset_, dataSize, indexOffset_) ||
        indexOffset_ > dirOffset_ || !fits(dirOffset_, dirSize, fileSize_) ||
        dirOffset_ + dirSize != fileSize_)
        return fail(error, "bad section bounds");
    // Each chunk holds at least one entry, so there can be no more chunks than entries, and an
    // empty file has none.
    if (chunkCount > entryCount_ || (entryCount_ > 0 && chunkCount == 0))
        return fail(error, "bad chunk count");
    // The directory is bounded by the entry caps.
    if (dirSize > 64 + 2 * 256 + (uint64_t)kMaxEntries * (kMaxPathLength + 60) + 1024 * 1024)
        return fail(error, "directory too large");
    dataEnd_ = dataOffset_ + dataSize;

    std::string dir(dirSize, '\0');
    if (!preadAll(fd_, dir.data(), dirSize, dirOffset_)) return fail(error, "cannot read index");
    if (sha256(dir) != dirDigest) return fail(error, "index digest does not match");
    Cursor d(dir);
    name_ = d.str();
    // These fields must be read in the order in which writeContainer() puts them, since nothing in
    // the directory labels them.
    if (kind_ == Kind::Patch) {
        patch_.target = d.str();
        patch_.targetMain = static_cast<uint32_t>(d.u(4));
        patch_.fromSub = static_cast<uint32_t>(d.u(4));
        patch_.toSub = static_cast<uint32_t>(d.u(4));
        uint64_t removed = d.u(4);
        if (removed > kMaxEntries) return fail(error, "too many removed paths");
        for (uint64_t i = 0; i < removed && d.ok(); ++i) patch_.removed.push_back(d.str());
        patch_.resultOffset = d.u(8);
        patch_.resultSize = d.u(8);
        d.digest(patch_.resultDigest);
        if (d.ok() && (patch_.resultOffset < dataOffset_ ||
                       !fits(patch_.resultOffset, patch_.resultSize, dataEnd_)))
            return fail(error, "bad patch result bounds");
    }
    uint64_t total = 0;
    chunks_.reserve(chunkCount);
    // Chunks must start at or after the index section and may not overlap; prevEnd carries the end
    // of the last accepted one.
    uint64_t prevEnd = indexOffset_;
    for (uint32_t i = 0; i < chunkCount && d.ok(); ++i) {
        Chunk ch;
        ch.offset = d.u(8);
        ch.size = static_cast<uint32_t>(d.u(4));
        ch.count = static_cast<uint32_t>(d.u(4));
        d.digest(ch.digest);
        ch.firstPath = d.str();
        if (!d.ok()) break;
        // An entry takes 59 fixed bytes plus a path of 1 to kMaxPathLength bytes, so a chunk of
        // two entries needs at least 120 bytes. Testing this now limits what chunk() will allocate
        // later.
        if (ch.count == 0 || ch.count > kMaxChunkEntries || ch.offset < prevEnd ||
            !fits(ch.offset, ch.size, dirOffset_) ||
            ch.size < static_cast<uint64_t>(ch.count) * (kEntryFixed + 1) ||
            ch.size > static_cast<uint64_t>(ch.count) * (kEntryFixed + kMaxPathLength))
            return fail(error, "bad chunk bounds");
        // Strictly rising first paths are what lets find() choose a chunk by binary search.
        if (!isValidPath(ch.firstPath) || (!chunks_.empty() && !(chunks_.back().firstPath < ch.firstPath)))
            return fail(error, "bad chunk order");
        prevEnd = ch.offset + ch.size;
        total += ch.count;
        chunks_.push_back(std::move(ch));
    }
    // Bytes left over are an error just like missing ones, so the directory has to be used up
    // exactly.
    if (!d.ok() || !d.atEnd()) return fail(error, "malformed index");
    if (total != entryCount_) return fail(error, "entry count does not match the index");
    loaded_.resize(chunks_.size());
    return true;
}

// Loads a chunk on first use and keeps it. The lock is held during the read, so threads wanting
// the same chunk read it once. The returned pointer stays valid for the Reader's lifetime, because
// loaded_ is not resized after parse() and a filled slot is not replaced. A failure is not cached,
// so the next call tries again.
const std::vector<Entry>* Reader::chunk(size_t i, std::string* error) const {
    std::lock_guard<std::mutex> lock(mu_);
    if (loaded_[i]) return loaded_[i].get();
    const Chunk& ch = chunks_[i];
    std::string bytes(ch.size, '\0');
    if (!preadAll(fd_, bytes.data(), ch.size, ch.offset)) {
        fail(error, "cannot read index chunk");
        return nullptr;
    }
    if (sha256(bytes) != ch.digest) {
        fail(error, "index chunk digest does not match");
        return nullptr;
    }
    auto entries = std::make_unique<std::vector<Entry>>();
    entries->reserve(ch.count);
    Cursor c(bytes);
    for (uint32_t k = 0; k < ch.count; ++k) {
        Entry e;
        e.path = c.str();
        e.offset = c.u(8);
        e.size = c.u(8);
        e.storedSize = c.u(8);
        uint8_t comp = static_cast<uint8_t>(c.u(1));
        c.digest(e.hash);
        if (!c.ok()) break;
        // The first path has to repeat what the directory promised, and each later one must be
        // greater than the one before, which also rules out duplicates.
        bool ordered = entries->empty() ? e.path == ch.firstPath : entries->back().path < e.path;
        if (!isValidPath(e.path) || !ordered || comp > 1 || e.size > kMaxEntrySize ||
            e.offset < dataOffset_ || !fits(e.offset, e.storedSize, dataEnd_) ||
            (comp == 0 && e.storedSize != e.size)) {
            fail(error, "bad index entry");
            return nullptr;
        }
        e.compression = static_cast<Compression>(comp);
        entries->push_back(std::move(e));
    }
    // Comparing the last path with the next chunk's first extends the sort order across chunk
    // borders. back() is valid here, since parse() refuses chunks with a count of zero.
    if (!c.ok() || !c.atEnd() ||
        (i + 1 < chunks_.size() && !(entries->back().path < chunks_[i + 1].firstPath))) {
        fail(error, "malformed index chunk");
        return nullptr;
    }
    loaded_[i] = std::move(entries);
    return loaded_[i].get();
}

// An absent path and an unreadable chunk both give nullopt; only the second sets error, so a
// caller that needs the difference must start with an empty string.
std::optional<Entry> Reader::find(std::string_view path, std::string* error) const {
    if (chunks_.empty()) return std::nullopt;
    // Finds the first chunk that starts after path and steps back one. With chunks starting at
    // "a", "h" and "p", "k" stops at "p" and is searched for in "h". A path before "a" cannot be
    // in the file.
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), path,
                               [](std::string_view p, const Chunk& c) { return p < c.firstPath; });
    if (it == chunks_.begin()) return std::nullopt;
    size_t idx = static_cast<size_t>(it - chunks_.begin()) - 1;
    const auto* entries = chunk(idx, error);
    if (!entries) return std::nullopt;
    auto e = std::lower_bound(entries->begin(), entries->end(), path,
                              [](const Entry& x, std::string_view p) { return x.path < p; });
    if (e == entries->end() || e->path != path) return std::nullopt;
    return *e;
}

// Returns the bytes as they lie in the file, possibly compressed and not compared with the hash.
// Patching copies entries in this form.
std::optional<std::string> Reader::readStored(const Entry& e) const {
    return readRegion(e.offset, e.storedSize);
}

std::optional<std::string> Reader::readRegion(uint64_t offset, uint64_t size) const {
    // Keeps reads inside the data section and caps the size before memory is allocated for it. The
    // patch result blob is read through here as well.
    if (offset < dataOffset_ || !fits(offset, size, dataEnd_) || size > kMaxEntrySize * 2)
        return std::nullopt;
    std::string out(size, '\0');
    if (!preadAll(fd_, out.data(), size, offset)) return std::nullopt;
    return out;
}

std::optional<std::string> Reader::readEntry(const Entry& e, std::string* error) const {
    auto stored = readStored(e);
    if (!stored) {
        fail(error, "cannot read entry " + e.path);
        return std::nullopt;
    }
    std::string data;
    if (e.compression == Compression::Zstd) {
        // The frame must declare the index's size, and no frame expands beyond what zstd can
        // reach from its stored size: nothing is allocated on a lying header's word.
        unsigned long long declared = ZSTD_getFrameContentSize(stored->data(), stored->size());
        // A 1 MiB entry gives 1048576 / 65536 = 16 and so needs at least 16 stored bytes. The
        // values zstd returns for an unknown size or a bad frame are near 2^64 and fail the first
        // comparison.
        if (declared != e.size || e.size / 65536 > stored->size()) {
            fail(error, "entry " + e.path + " declares another size");
            return std::nullopt;
        }
        data.resize(e.size);
        size_t n = ZSTD_decompress(data.data(), data.size(), stored->data(), stored->size());
        if (ZSTD_isError(n) || n != e.size) {
            fail(error, "entry " + e.path + " does not decompress to its size");
            return std::nullopt;
        }
    } else {
        data = std::move(*stored);
    }
    // The hash covers the uncompressed content, so this one check serves both storage forms and
    // also catches a wrong decompression.
    if (sha256(data) != e.hash) {
        fail(error, "entry " + e.path + " hash does not match");
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> Reader::read(std::string_view path, std::string* error) const {
    auto e = find(path, error);
    if (!e) return std::nullopt;
    return readEntry(*e, error);
}

// Visits entries in ascending path order across all chunks. The callback cannot end the walk, and
// it may already have seen earlier chunks when false is returned. The lock is free while it runs,
// so it may call find() on the same Reader.
bool Reader::forEach(const std::function<void(const Entry&)>& fn, std::string* error) const {
    for (size_t i = 0; i < chunks_.size(); ++i) {
        const auto* entries = chunk(i, error);
        if (!entries) return false;
        for (const auto& e : *entries) fn(e);
    }
    return true;
}

bool Reader::verifyAll(std::string* error) const {
    bool ok = true;
    std::string err;
    bool walked = forEach(
        [&](const Entry& e) {
            // After the first failure the walk continues without reading data, which keeps the
            // first entry's message in err.
            if (ok && !readEntry(e, &err)) ok = false;
        },
        &err);
    if (!walked || !ok) return fail(error, err);
    if (kind_ == Kind::Patch) {
        auto blob = readRegion(patch_.resultOffset, patch_.resultSize);
        if (!blob || sha256(*blob) != patch_.resultDigest)
            return fail(error, "patch result index digest does not match");
    }
    return true;
}

// --- building ---

bool collectFolder(const std::string& dir, std::vector<Source>& out, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fail(error, dir + " is not a folder");
    // The error_code forms report a failure through ec instead of throwing; ec ends the loop and
    // is examined after it.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), dir, ec).generic_string();
        if (!isValidPath(rel)) return fail(error, "bad path in package: " + rel);
        std::string full = it->path().string();
        // Only the path is captured, by value, and the file is opened when load is called. Listing
        // a large folder therefore keeps no contents in memory.
        out.push_back({rel, [full]() -> std::optional<std::string> {
                           std::ifstream in(full, std::ios::binary);
                           if (!in) return std::nullopt;
                           return std::string(std::istreambuf_iterator<char>(in), {});
                       }});
    }
    if (ec) return fail(error, "cannot list " + dir + ": " + ec.message());
    return true;
}

bool buildPackage(std::vector<Source> sources, const BuildOptions& opts, const SecretKey& sk,
                  const std::string& outPath, std::string* error) {
    // Sorting gives the index its required order and puts equal paths side by side, so comparing
    // neighbours finds each duplicate.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.path < b.path; });
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!isValidPath(sources[i].path)) return fail(error, "bad path: " + sources[i].path);
        if (i && sources[i].path == sources[i - 1].path)
            return fail(error, "duplicate path: " + sources[i].path);
    }
    std::vector<Entry> entries(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) entries[i].path = sources[i].path;
    ContainerPlan plan;
    plan.name = opts.name;
    plan.main = opts.mainVersion;
    plan.sub = opts.subVersion;
    // Called by writeContainer() once per entry, before that entry goes into a chunk. It completes
    // the same vector the writer uses: size and hash describe the raw data, while the returned
    // bytes may be compressed. An oversized source gives nullopt and stops the build.
    auto load = [&](size_t i) -> std::optional<std::string> {
        auto data = sources[i].load();
        if (!data) return std::nullopt;
        if (data->size() > kMaxEntrySize) return std::nullopt;
        entries[i].size = data->size();
        entries[i].hash = sha256(*data);
        return compressIfSmaller(*data, opts.zstdLevel, entries[i].compression);
    };
    return writeContainer(outPath, plan, entries, load, sk, error);
}

bool buildPatch(const std::string& oldPath, const std::string& newPath, const SecretKey& sk,
                const std::string& outPath, std::string* error) {
    // Both packages have to carry the signature of the key that will sign the patch, just as
    // mergePatch() checks target and result with a single key.
    PublicKey pk = publicKeyOf(sk);
    std::string err;
    auto oldPkg = Reader::open(oldPath, &pk, &err);
    if (!oldPkg) return fail(error, oldPath + ": " + err);
    auto newPkg = Reader::open(newPath, &pk, &err);
    if (!newPkg) return fail(error, newPath + ": " + err);
    if (oldPkg->kind() != Kind::Package || newPkg->kind() != Kind::Package)
        return fail(error, "both files must be packages");
    if (oldPkg->name() != newPkg->name())
        return fail(error, "the packages have different names");
    if (!isPlainName(oldPkg->name())) return fail(error, "package name is not a plain file name");

    std::vector<Entry> changed;
    std::vector<std::string> newPaths;
    bool ok = newPkg->forEach(
        [&](const Entry& e) {
            newPaths.push_back(e.path);
            auto o = oldPkg->find(e.path, &err);
            // An entry is left out of the patch only if its stored bytes are identical too. The
            // same content compressed at another level has the same hash but other bytes, and the
            // merge copies stored bytes to offsets fixed by the new index.
            if (o && o->hash == e.hash && o->compression == e.compression &&
                o->storedSize == e.storedSize && o->size == e.size &&
                oldPkg->readStored(*o) == newPkg->readStored(e))
                return;
            changed.push_back(e);
        },
        &err);
    if (!ok) return fail(error, err);
    PatchInfo info;
    info.target = oldPkg->name();
    info.targetMain = oldPkg->mainVersion();
    info.fromSub = oldPkg->subVersion();
    info.toSub = newPkg->subVersion();
    ok = oldPkg->forEach(
        [&](const Entry& e) {
            // newPaths was filled by forEach() in ascending order, so it can be searched without
            // sorting it first.
            if (!std::binary_search(newPaths.begin(), newPaths.end(), e.path))
                info.removed.push_back(e.path);
        },
        &err);
    if (!ok) return fail(error, err);

    // The result's header and its whole index region, verbatim.
    struct stat st{};
    if (::stat(newPath.c_str(), &st) != 0) return fail(error, "cannot stat " + newPath);
    std::ifstream in(newPath, std::ios::binary);
    std::string whole(kHeaderSize, '\0');
    in.read(whole.data(), kHeaderSize);
    // The index offset sits at byte 48, after 8 bytes of magic, 2 of version, 1 each for kind and
    // flags, five 4-byte fields and two 8-byte fields. A change to the header layout must be
    // repeated here and in mergePatch().
    Cursor hc(std::string_view(whole).substr(48));
    uint64_t indexOffset = hc.u(8);
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // Everything from the index offset to the end of the file, meaning all chunks and the
    // directory.
    std::string index(fileSize - indexOffset, '\0');
    in.seekg(static_cast<std::streamoff>(indexOffset));
    in.read(index.data(), static_cast<std::streamsize>(index.size()));
    // Stream errors persist, so this single test covers both reads and the seek.
    if (!in) return fail(error, "cannot read " + newPath);

    ContainerPlan plan;
    plan.kind = Kind::Patch;
    plan.name = newPkg->name() + "@" + versionText(info.fromSub) + "-" + versionText(info.toSub);
    plan.main = info.targetMain;
    plan.sub = info.toSub;
    plan.patch = &info;
    plan.resultBlob = whole + index;
    // Copies stored bytes without recompressing them, so the sizes, hashes and compression taken
    // from the new package's index remain correct.
    auto load = [&](size_t i) { return newPkg->readStored(changed[i]); };
    return writeContainer(outPath, plan, changed, load, sk, error);
}

// Builds the new package in tmpPath and touches targetPath only with the final rename, so a
// failure before that leaves the installed package as it was. The patch must have been opened with
// a key.
MergeResult mergePatch(const std::string& targetPath, const Reader& patch, const PublicKey& key,
                       const std::string& tmpPath, std::string* error,
                       const std::function<bool()>& beforeRename) {
    std::string err;
    if (patch.kind() != Kind::Patch || !patch.signatureChecked()) {
        fail(error, "not a signed patch");
        return MergeResult::Unreadable;
    }
    const PatchInfo& info = patch.patch();
    auto target = Reader::open(targetPath, &key, &err);
    if (!target) {
        fail(error, "target package: " + err);
        return MergeResult::NoTarget;
    }
    // A patch fits exactly one starting version, because unchanged entries are taken from the
    // target and have to match the new index.
    if (target->kind() != Kind::Package || target->name() != info.target ||
        target->mainVersion() != info.targetMain || target->subVersion() != info.fromSub) {
        fail(error, "patch is for " + info.target + " main " + std::to_string(info.targetMain) +
                        " version " + versionText(info.fromSub) + ", found " + target->name() +
                        " main " + std::to_string(target->mainVersion()) + " version " +
                        versionText(target->subVersion()));
        return MergeResult::Mismatch;
    }
    auto blob = patch.readRegion(info.resultOffset, info.resultSize);
    if (!blob || sha256(*blob) != info.resultDigest || blob->size() < kHeaderSize) {
        fail(error, "patch result index does not verify");
        return MergeResult::Unreadable;
    }
    Cursor hc(std::string_view(*blob).substr(48));
    uint64_t indexOffset = hc.u(8);
    uint64_t dirOffset = hc.u(8);
    uint64_t dirSize = hc.u(8);
    uint64_t indexSize = blob->size() - kHeaderSize;
    // The blob's index must be as long as its header says. With the index at 5000 and 300 bytes of
    // it, a directory at 5200 must have 100 bytes, as both sums are 5300. The limit of 2^40 bounds
    // how far into the file the next writes can reach.
    if (indexOffset < kHeaderSize || dirOffset < indexOffset ||
        dirOffset + dirSize != indexOffset + indexSize || indexOffset > (1ull << 40)) {
        fail(error, "patch result index is malformed");
        return MergeResult::BadResult;
    }

    crashpoint::step();
    int fd = ::open(tmpPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(error, "cannot create " + tmpPath + ": " + std::strerror(errno));
        return MergeResult::WriteFailed;
    }
    auto bail = [&](MergeResult r, std::string text) {
        ::close(fd);
        ::unlink(tmpPath.c_str());
        fail(error, std::move(text));
        return r;
    };
    // Writes header and index at their final places first, leaving a gap for the data. The file
    // then has its full length, so Reader::open() can verify it and list the entries still to be
    // filled in.
    if (!pwriteAll(fd, blob->data(), kHeaderSize, 0) ||
        !pwriteAll(fd, blob->data() + kHeaderSize, indexSize, indexOffset))
        return bail(MergeResult::WriteFailed, "write failed");
    auto result = Reader::open(tmpPath, &key, &err);
    if (!result || result->kind() != Kind::Package || result->name() != info.target ||
        result->subVersion() != info.toSub)
        return bail(MergeResult::BadResult, "patch result does not verify: " + err);
    bool writeOk = true;
    bool sourceOk = true;
    bool walked = result->forEach(
        [&](const Entry& e) {
            if (!writeOk || !sourceOk) return;
            const Reader* from = &patch;
            // The patch is asked first because a changed path exists in the target too, with its
            // old content. Only paths missing from the patch come from the target.
            auto src = patch.find(e.path);
            if (!src) {
                from = target.get();
                src = target->find(e.path);
            }
            // Catches a target entry that differs from the new index although the patch does not
            // supply it.
            if (!src || src->hash != e.hash || src->size != e.size ||
                src->storedSize != e.storedSize || src->compression != e.compression) {
                sourceOk = false;
                err = "no matching source for " + e.path;
                return;
            }
            auto bytes = from->readStored(*src);
            if (!bytes) {
                sourceOk = false;
                err = "cannot read " + e.path;
                return;
            }
            // The position comes from the result's entry, not from the source, since the same
            // entry usually lies elsewhere in the old file or the patch.
            if (!pwriteAll(fd, bytes->data(), bytes->size(), e.offset)) writeOk = false;
        },
        &err);
    if (!writeOk) return bail(MergeResult::WriteFailed, "write failed");
    if (!walked || !sourceOk) return bail(MergeResult::BadResult, err);
    crashpoint::step();
    if (::fsync(fd) != 0) return bail(MergeResult::WriteFailed, "fsync failed");
    // A fresh Reader goes through the finished file and checks each entry's hash, so what gets
    // renamed has been read back as a whole.
    auto check = Reader::open(tmpPath, &key, &err);
    if (!check || !check->verifyAll(&err))
        return bail(MergeResult::BadResult, "merged package does not verify: " + err);
    // Last point at which the caller can hold back the swap. Unlike bail(), this path leaves
    // tmpPath on disk and sets no error text.
    if (beforeRename && !beforeRename()) {
        ::close(fd);
        return MergeResult::Stopped;
    }
    ::close(fd);
    crashpoint::step();
    // Replaces the target in one step, which requires tmpPath to be on the same file system.
    // Readers that already have the old package open keep reading the old file.
    if (::rename(tmpPath.c_str(), targetPath.c_str()) != 0) {
        ::unlink(tmpPath.c_str());
        fail(error, std::string("rename failed: ") + std::strerror(errno));
        return MergeResult::WriteFailed;
    }
    syncDirOf(targetPath);
    return MergeResult::Ok;
}

}  // namespace yr::vdx
