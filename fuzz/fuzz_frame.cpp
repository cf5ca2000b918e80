// The frame splitter and the binary reader on arbitrary bytes.
// Input: byte 0 picks how the stream is cut into reads, bytes 1-8 are the reads to run on each
// message, the rest is the stream. Checks: the same messages come out however the stream is cut,
// readers never leave their body and stay failed once failed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/native/BinaryStream.h"
#include "platform/native/FrameSplitter.h"

namespace {

struct Msg {
    uint16_t id;
    std::vector<uint8_t> body;
    bool operator==(const Msg&) const = default;
};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool split(const uint8_t* p, size_t n, size_t chunk, std::vector<Msg>& out) {
    FrameSplitter s;
    bool good = true;
    for (size_t off = 0; off < n; off += chunk) {
        size_t len = n - off < chunk ? n - off : chunk;
        auto st = s.feed(p + off, len, [&](uint16_t id, const uint8_t* b, size_t size) {
            check(size <= kMaxFrameLength - 2);
            out.push_back({id, {b, b + size}});
        });
        if (st == FrameSplitter::Status::ProtocolError) good = false;
    }
    return good;
}

void readAll(const Msg& m, const uint8_t ops[8]) {
    iBinaryReader r(m.id, m.body);
    for (int i = 0; i < 64; ++i) {
        size_t before = r.position();
        bool wasFailed = r.failed();
        switch (ops[i % 8] % 9) {
            case 0: check(!(r.ReadChar() != 0 && r.failed())); break;
            case 1: check(!(r.ReadShort() != 0 && r.failed())); break;
            case 2: check(!(r.ReadInt() != 0 && r.failed())); break;
            case 3: check(!(r.ReadULLong() != 0 && r.failed())); break;
            case 4: check(!(r.ReadLLong() != 0 && r.failed())); break;
            case 5: (void)r.ReadFloat(); break;
            case 6: (void)r.ReadDouble(); break;
            case 7: check(!(!StreamDataAdapter::ReadStr(r).empty() && r.failed())); break;
            default: check(!(StreamDataAdapter::ReadInt(r) != 0 && r.failed())); break;
        }
        check(r.position() <= m.body.size());
        check(r.position() >= before || r.failed());
        if (wasFailed) check(r.failed() && r.remaining() == 0);
        if (r.failed()) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    size_t chunk = 1 + data[0] % 17;
    uint8_t ops[8];
    std::memcpy(ops, data + 1, 8);
    const uint8_t* stream = data + 9;
    size_t n = size - 9;

    std::vector<Msg> whole, pieces;
    bool okWhole = split(stream, n, n ? n : 1, whole);
    bool okPieces = split(stream, n, chunk, pieces);
    check(okWhole == okPieces);
    check(whole == pieces);
    for (const auto& m : whole) readAll(m, ops);

    // What a writer frames, the splitter gives back unchanged.
    if (!whole.empty()) {
        BinaryWriter w(whole[0].id);
        for (uint8_t b : whole[0].body) w.WriteChar(b);
        std::vector<uint8_t> f = w.frame();
        std::vector<Msg> again;
        check(split(f.data(), f.size(), chunk, again));
        check(again.size() == 1 && again[0] == whole[0]);
    }
    return 0;
}
