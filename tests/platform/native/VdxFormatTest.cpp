/*
 * Builds real packages with VdxFixtureFiles, then opens them through Reader and checks what comes
 * back. The tests cover the intact round trip, single-byte damage, a wrong key, truncated and
 * foreign files, path rules and the digest function. Damage is expected to surface in two stages:
 * Reader::open refuses a bad header, signature or directory, while bad index chunks and entry data
 * show up when they are used.
 */
#include <gtest/gtest.h>

#include "VdxTestSupport.h"
#include "platform/native/Vdx.h"

namespace {

using namespace yr::vdx;

// The generator has a fixed seed and wraps in 32 bits, so each call returns the same bytes. Tests
// rely on that when they call it again to compare what was read with what was built.
std::map<std::string, std::string> sampleEntries() {
    std::string random;
    uint32_t x = 12345;
    for (int i = 0; i < 5000; ++i) {
        x = x * 1103515245 + 12345;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods. The noise must not compress, since the round-trip test expects it to be stored
        // as it is.
        random += static_cast<char>(x >> 24);
    }
    return {{"main.lua", "print('hi')"},
            {"ui/login/bg.txt", std::string(20000, 'a')},  // compresses
            {"empty", ""},
            {"bin/noise", random}};
}

// Reads eight bytes as a little-endian number: 00 01 followed by six zero bytes gives 256. The
// cast through unsigned char keeps bytes of 0x80 and above from being sign-extended into the
// higher bits.
uint64_t headerU64(const std::string& file, size_t at) {
    std::string s = readFileBytes(file);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

TEST(VdxFormat, BuildThenReadGivesEveryEntryBackAndNothingElse) {
    VdxFixtureFiles f("roundtrip");
    auto entries = sampleEntries();
    // Enough entries for several index chunks, looked up across chunk edges.
    for (int i = 0; i < 700; ++i) entries["many/" + std::to_string(1000 + i)] = std::to_string(i);
    std::string file = f.build("a.vdx", entries, 0x00010600, "base.vdx", 7);
    std::string err;
    auto r = Reader::open(file, &f.pk, &err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->name(), "base.vdx");
    EXPECT_EQ(r->mainVersion(), 7u);
    EXPECT_EQ(r->subVersion(), 0x00010600u);
    EXPECT_EQ(r->entryCount(), entries.size());
    for (const auto& [p, data] : entries) EXPECT_EQ(r->read(p, &err), data) << p << " " << err;
    // Compression is chosen per entry: 20000 equal letters shrink, the noise does not.
    EXPECT_EQ(r->find("ui/login/bg.txt")->compression, Compression::Zstd);
    EXPECT_EQ(r->find("bin/noise")->compression, Compression::None);
    // Near misses around the stored names: many/0999 and many/1700 lie just outside many/1000 to
    // many/1699, "main.lu" is a prefix of a stored name, and "" and "zzz" sort before and after
    // everything.
    for (const char* missing : {"", "a", "many/0999", "many/1700", "zzz", "main.lu"})
        EXPECT_FALSE(r->read(missing)) << missing;
    std::vector<std::string> order;
    ASSERT_TRUE(r->forEach([&](const Entry& e) { order.push_back(e.path); }, &err));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(r->verifyAll(&err)) << err;
}

TEST(VdxFormat, OneFlippedByteAnywhereIsCaught) {
    VdxFixtureFiles f("tamper");
    std::string clean = f.build("clean.vdx", sampleEntries(), 1);
    // The section offsets come from the package's own header, so the cases below still hit the
    // right parts when the sample entries change size.
    uint64_t indexOffset = headerU64(clean, 48);
    uint64_t dirOffset = headerU64(clean, 56);
    uint64_t size = readFileBytes(clean).size();
    struct Case {
        const char* what;
        uint64_t at;
        bool opens;  // lazily checked parts open, then fail on use
    };
    const Case cases[] = {
        {"main version in the header", 12, false},
        {"index digest in the header", 80, false},
        {"signature", 150, false},
        {"directory", dirOffset + 3, false},
        {"last directory byte", size - 1, false},
        {"index chunk", indexOffset + 4, true},
        {"entry data", 192, true},
    };
    for (const auto& c : cases) {
        std::string file = f.path("t.vdx");
        // Each round starts from a clean copy, so exactly one byte differs.
        writeFileBytes(file, readFileBytes(clean));
        flipByte(file, c.at);
        std::string err;
        auto r = Reader::open(file, &f.pk, &err);
        if (!c.opens) {
            EXPECT_FALSE(r) << c.what;
            continue;
        }
        ASSERT_TRUE(r) << c.what << ": " << err;
        EXPECT_FALSE(r->verifyAll(&err)) << c.what;
        bool anyFails = false;
        for (const auto& [p, data] : sampleEntries()) {
            auto got = r->read(p);
            // Entries the damage did not touch may still read correctly. A damaged one has to give
            // nothing rather than wrong bytes, and at least one entry must fail.
            EXPECT_TRUE(!got || *got == data) << c.what << " gave wrong bytes for " << p;
            anyFails = anyFails || !got;
        }
        EXPECT_TRUE(anyFails) << c.what;
    }
}

TEST(VdxFormat, OtherKeyTruncationAndGarbageNeverOpen) {
    VdxFixtureFiles f("refuse");
    std::string file = f.build("a.vdx", sampleEntries(), 1);
    PublicKey other;
    SecretKey otherSk;
    generateKeyPair(other, otherSk);
    std::string err;
    EXPECT_FALSE(Reader::open(file, &other, &err));
    EXPECT_NE(err.find("another key"), std::string::npos) << err;

    std::string whole = readFileBytes(file);
    // The cuts include an empty file, both sides of byte 192 and a file that lacks just its last
    // byte. Each is also opened without a key, so the refusal cannot depend on the signature check
    // against a key.
    for (size_t cut : {size_t{0}, size_t{8}, size_t{191}, size_t{192}, whole.size() / 2,
                       whole.size() - 1}) {
        writeFileBytes(f.path("cut.vdx"), whole.substr(0, cut));
        EXPECT_FALSE(Reader::open(f.path("cut.vdx"), &f.pk, &err)) << cut;
        EXPECT_FALSE(Reader::open(f.path("cut.vdx"), nullptr, &err)) << cut;
    }
    writeFileBytes(f.path("junk.vdx"), std::string(4096, 'x'));
    EXPECT_FALSE(Reader::open(f.path("junk.vdx"), nullptr, &err));
    EXPECT_FALSE(Reader::open(f.path("missing.vdx"), &f.pk, &err));
}

TEST(VdxFormat, PathsMustBePlainRelativePaths) {
    struct Case {
        std::string path;
        bool ok;
    };
    // The explicit length 3 keeps the zero byte inside the string; built from the bare literal it
    // would end at "a", which is a valid path.
    const Case cases[] = {{"main.lua", true},       {"a/b/c.png", true},   {"", false},
                          {"/etc/passwd", false},   {"../x", false},       {"a/../b", false},
                          {"a//b", false},          {"a/./b", false},      {"a\\b", false},
                          {"a/", false},            {std::string("a\0b", 3), false},
                          {std::string(1025, 'a'), false}};
    for (const auto& c : cases) EXPECT_EQ(isValidPath(c.path), c.ok) << c.path;

    VdxFixtureFiles f("paths");
    // The source itself yields data, so the path is the sole reason to refuse. No output file may
    // be left behind.
    std::vector<Source> bad = {{"../up", [] { return std::optional<std::string>("x"); }}};
    std::string err;
    EXPECT_FALSE(buildPackage(bad, {}, f.sk, f.path("bad.vdx"), &err));
    EXPECT_FALSE(std::filesystem::exists(f.path("bad.vdx")));
}

// The entry and package digests are SHA-256 (both sides of a package use this function, so a
// wrong hash would still round-trip): the standard's test vectors, one past a block boundary.
TEST(VdxFormat, DigestIsSha256) {
    // The 56-byte message needs a second block, because 56 bytes plus 1 padding byte plus the
    // 8-byte length make 65, over the 64 of one block. The million letters fill exactly 15625
    // blocks, so their padding takes a block of its own.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}};
    for (const auto& [data, hex] : cases) {
        Digest d = sha256(data);
        EXPECT_EQ(toHex(d.data(), d.size()), hex) << data.size();
    }
}

}  // namespace
