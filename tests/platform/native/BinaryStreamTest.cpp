/*
 * Pins the byte layout that BinaryWriter produces and iBinaryReader takes back, through their own
 * methods and through StreamDataAdapter. Integers are big-endian, text is a two-byte length
 * followed by its UTF-8 bytes, and a frame puts a length and an id before the body. The writer
 * tests compare exact bytes, while the reader tests first do a round trip and then run off the
 * end. Errors on both sides show in failed().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native/BinaryStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(BinaryWriterTest, WritesBigEndianFieldsAndFramesThem) {
    BinaryWriter w(0x0102);
    w.WriteChar(-1);
    w.WriteShort(0x1234);
    w.WriteInt(-2);
    w.WriteLLong(0x0102030405060708LL);
    w.WriteString("hé");
    StreamDataAdapter::WriteStr(w, "");
    w.WriteChar(300);  // narrowed to its low 8 bits
    EXPECT_FALSE(w.failed());
    // Text length counts bytes, not characters: é takes two, so "hé" has length 3. The empty
    // string still writes its two length bytes, and 300 is 0x012C, which leaves 0x2C.
    const Bytes body = {0xFF, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8,
                        0x00, 0x03, 'h',  0xC3, 0xA9, 0x00, 0x00, 0x2C};
    EXPECT_EQ(w.body(), body);
    // The frame length counts the id and the body but not itself: 23 + 2 = 25 here, small enough
    // for the last length byte alone.
    Bytes frame = {0, 0, 0, uint8_t(body.size() + 2), 0x01, 0x02};
    frame.insert(frame.end(), body.begin(), body.end());
    EXPECT_EQ(w.frame(), frame);
}

TEST(BinaryWriterTest, TooLongTextFailsTheWriterInsteadOfDroppingAField) {
    BinaryWriter w(7);
    w.WriteInt(1);
    // 65535 is the greatest length that two bytes can hold, so this text is one byte too long.
    EXPECT_FALSE(w.WriteString(std::string(65536, 'x')));
    EXPECT_TRUE(w.failed());
    // Only the int is there: the refused text left no length bytes behind.
    EXPECT_EQ(w.body().size(), 4u);
    BinaryWriter max(7);
    EXPECT_TRUE(max.WriteString(std::string(65535, 'x')));
    EXPECT_FALSE(max.failed());
}

TEST(BinaryReaderTest, ReadsWhatTheWriterWrote) {
    BinaryWriter w(1);
    w.WriteChar(-5);
    w.WriteShort(-300);
    w.WriteInt(-70000);
    w.WriteLLong(-1);
    w.WriteFloat(1.5f);
    w.WriteDouble(-2.25);
    w.WriteString("名字");
    w.WriteShort(42);
    w.WriteInt(7);
    iBinaryReader r(1, w.body());
    EXPECT_EQ(r.ReadChar(), -5);
    EXPECT_EQ(r.ReadShort(), -300);
    EXPECT_EQ(r.ReadInt(), -70000);
    // The signed -1 and this unsigned value are the same 64 bits.
    EXPECT_EQ(r.ReadULLong(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -2.25);
    EXPECT_EQ(StreamDataAdapter::ReadStr(r), "名字");
    EXPECT_EQ(StreamDataAdapter::ReadShort(r), 42);
    EXPECT_EQ(StreamDataAdapter::ReadInt(r), 7);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.failed());
}

// A read past the end gives 0 / "" and fails the reader; it stays failed, so a later read that
// would fit does not pick up bytes out of order.
TEST(BinaryReaderTest, ReadPastEndGivesZeroAndFails) {
    struct Case {
        const char* name;
        Bytes body;
        std::function<void(iBinaryReader&)> reads;  // the last read overruns
    };
    const std::vector<Case> cases = {
        {"int from 2 bytes", {0, 1}, [](iBinaryReader& r) { EXPECT_EQ(r.ReadInt(), 0); }},
        {"char from nothing", {}, [](iBinaryReader& r) { EXPECT_EQ(r.ReadChar(), 0); }},
        {"ullong from 7", Bytes(7, 0xFF), [](iBinaryReader& r) { EXPECT_EQ(r.ReadULLong(), 0u); }},
        {"double from 4", Bytes(4, 0x40), [](iBinaryReader& r) { EXPECT_EQ(r.ReadDouble(), 0.0); }},
        {"text longer than body",
         {0, 5, 'a', 'b'},
         [](iBinaryReader& r) { EXPECT_EQ(StreamDataAdapter::ReadStr(r), ""); }},
        {"text length cut",
         {0},
         [](iBinaryReader& r) { EXPECT_EQ(StreamDataAdapter::ReadStr(r), ""); }},
        {"short after a good int",
         {0, 0, 0, 9, 1},
         [](iBinaryReader& r) {
             // The int takes four of the five bytes, leaving one where the short needs two.
             EXPECT_EQ(r.ReadInt(), 9);
             EXPECT_EQ(r.ReadShort(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iBinaryReader r(3, c.body);
        c.reads(r);
        EXPECT_TRUE(r.failed());
        // A failure also gives up the bytes that were left, such as the two in the first case.
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(r.ReadChar(), 0);  // stays failed even with nothing to read
    }
}

}  // namespace
