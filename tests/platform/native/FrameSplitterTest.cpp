/*
 * Feeds byte streams to FrameSplitter in pieces and checks that the messages do not depend on
 * where the stream was cut. split() drives this: it passes the pieces in order to one splitter,
 * collects each id and body, and notes a protocol error or an unfinished frame at the end. The
 * other tests use bad lengths, which stop a splitter for good, and a frame of the greatest size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/FrameSplitter.h"
#include "tests/platform/native/WireBytes.h"

namespace {

using namespace testnet;
struct Msg {
    uint16_t id;
    Bytes body;
    bool operator==(const Msg&) const = default;
};

struct Result {
    std::vector<Msg> msgs;
    bool failed = false;
    bool partial = false;
};

// The cuts must be ascending offsets within the stream, because end - pos is unsigned and would
// wrap. Two equal cuts feed an empty piece.
Result split(const Bytes& stream, const std::vector<size_t>& cuts) {
    FrameSplitter s;
    Result res;
    size_t pos = 0;
    auto feed = [&](size_t end) {
        auto st = s.feed(stream.data() + pos, end - pos,
                         [&](uint16_t id, const uint8_t* b, size_t n) {
                             // The body is copied here, so the result does not rely on the pointer
                             // after the callback returns.
                             res.msgs.push_back({id, Bytes(b, b + n)});
                         });
        // Set but not cleared, so an error in an early piece still shows after the later ones.
        if (st == FrameSplitter::Status::ProtocolError) res.failed = true;
        pos = end;
    };
    for (size_t c : cuts) feed(c);
    feed(stream.size());
    res.partial = s.hasPartial();
    return res;
}

// The first body holds bytes that could pass for a length, the second is empty, and the third
// needs more than one length byte. The first two frames take 12 and 6 bytes and the third one's
// length and id end at 24, so cuts below 30 reach into every header.
const Bytes kStream =
    cat({frame(99, {0, 200, 0xFF, 0xFF, 0xFF, 0xFE}), frame(201, {}), frame(7, Bytes(300, 0xAB))});
const std::vector<Msg> kMsgs = {
    {99, {0, 200, 0xFF, 0xFF, 0xFF, 0xFE}}, {201, {}}, {7, Bytes(300, 0xAB)}};

TEST(FrameSplitterTest, SameMessagesWhereverTheStreamIsCut) {
    // A cut at 0 or at the full size feeds one empty piece, which must do no harm.
    for (size_t a = 0; a <= kStream.size(); ++a) {
        SCOPED_TRACE("cut at " + std::to_string(a));
        Result r = split(kStream, {a});
        EXPECT_EQ(r.msgs, kMsgs);
        EXPECT_FALSE(r.failed);
        EXPECT_FALSE(r.partial);
    }
    // Every pair of cuts around the small frames, and one byte at a time.
    for (size_t a = 0; a < 30; ++a)
        for (size_t b = a; b < 30; ++b) EXPECT_EQ(split(kStream, {a, b}).msgs, kMsgs);
    // With a cut at each inner offset, every feed gets a single byte.
    std::vector<size_t> every;
    for (size_t i = 1; i < kStream.size(); ++i) every.push_back(i);
    EXPECT_EQ(split(kStream, every).msgs, kMsgs);
}

TEST(FrameSplitterTest, BadLengthsAreProtocolErrors) {
    struct Case {
        const char* name;
        Bytes stream;
        size_t goodMessages;  // delivered before the error
        bool failed;
    };
    // The length includes the two-byte id, so 2 is the least that is valid. The limit itself is
    // allowed: its header alone just waits for more.
    const std::vector<Case> cases = {
        {"zero length", cat({frame(1, {5}), header(0), Bytes{0, 1}}), 1, true},
        {"length 1 (shorter than the id)", cat({header(1), Bytes{0}}), 0, true},
        {"over 1 MiB", cat({frame(1, {}), header(kMaxFrameLength + 1)}), 1, true},
        {"huge", header(0xFFFFFFFF), 0, true},
        {"exactly the limit, header only", header(kMaxFrameLength), 0, false},
        {"empty body", frame(3, {}), 1, false},
    };
    for (const auto& c : cases) {
        for (size_t cut = 0; cut <= c.stream.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            Result r = split(c.stream, {cut});
            // Good frames ahead of the bad length are still delivered, even when both arrive in
            // one piece.
            EXPECT_EQ(r.msgs.size(), c.goodMessages);
            EXPECT_EQ(r.failed, c.failed);
        }
    }
    // After an error nothing more comes out, even a good frame.
    FrameSplitter s;
    Bytes bad = header(1);
    int n = 0;
    auto count = [&](uint16_t, const uint8_t*, size_t) { ++n; };
    EXPECT_EQ(s.feed(bad.data(), bad.size(), count), FrameSplitter::Status::ProtocolError);
    Bytes good = frame(1, {});
    EXPECT_EQ(s.feed(good.data(), good.size(), count), FrameSplitter::Status::ProtocolError);
    EXPECT_EQ(n, 0);
}

TEST(FrameSplitterTest, LargestFrameWhole) {
    // The id takes two bytes of the length, which leaves the limit less 2 for the body.
    Bytes big = frame(9, Bytes(kMaxFrameLength - 2, 0x5A));
    // The first cut falls inside the length field, the other two inside the body.
    Result r = split(big, {3, 70000, 700000});
    ASSERT_EQ(r.msgs.size(), 1u);
    EXPECT_EQ(r.msgs[0].body.size(), kMaxFrameLength - 2);
    // One byte short: no message comes out, and the splitter reports that it holds part of a
    // frame.
    Result cut = split(Bytes(big.begin(), big.end() - 1), {});
    EXPECT_TRUE(cut.msgs.empty());
    EXPECT_TRUE(cut.partial);
}

}  // namespace
