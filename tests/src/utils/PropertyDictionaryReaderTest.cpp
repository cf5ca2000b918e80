/*
 * Checks the decoding of property blocks: a two-byte count, then for each entry a two-byte id and
 * a value whose width depends on the symbol row of that id. The tests write the bytes with
 * BinaryWriter and read them back through readerOf. Many add a field after the block, because the
 * caller goes on reading from the same reader and one byte too many or too few would spoil the
 * next field. MF_getPropertyTable reads a similar block but picks the width from numeric codes,
 * and SymbolTable::build is tested for the rows it refuses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/native/BinaryStream.h"
#include "src/data/GameDataSymbol.h"
#include "src/utils/PropertyDictionaryReader.h"

namespace {

// A table with one row of each wire type besides the game's own rows.
const SymbolTable& typedSymbols() {
    // Static, since the function returns a reference to it.
    static const SymbolTable t = *SymbolTable::build({
                                      {100, "HP", "HP", "", "", "int32"},
                                      {104, "maxHP", "maxHP", "", "", "int32"},
                                      {200, "small", "small", "", "", "int8"},
                                      {201, "mid", "mid", "", "", "int16"},
                                      {202, "big", "big", "", "", "int64"},
                                      {203, "ratio", "ratio", "", "", "float32"},
                                      {204, "name", "name", "", "", "string"},
                                  })
                                      .table;
    return t;
}

iBinaryReader readerOf(const BinaryWriter& w) { return iBinaryReader(0, w.body()); }

TEST(PropertyBlockReader, EmptyBlockTakesTwoBytes) {
    BinaryWriter w;
    w.WriteShort(0);
    w.WriteShort(0x1234);
    auto r = readerOf(w);
    auto res = getPropertyTable(r);
    ASSERT_TRUE(res.ok());
    EXPECT_TRUE(res.table->empty());
    // Just the count is consumed, so the next short is still there for the caller.
    EXPECT_EQ(r.position(), 2u);
    EXPECT_EQ(r.ReadShort(), 0x1234);
}

TEST(PropertyBlockReader, TwoEntriesThenTheCallersNextField) {
    BinaryWriter w;
    w.WriteShort(2);
    w.WriteShort(100);
    w.WriteInt(950);
    w.WriteShort(104);
    w.WriteInt(950);
    w.WriteShort(1);  // the message's next field
    auto r = readerOf(w);
    auto res = getPropertyTable(r);
    ASSERT_TRUE(res.ok()) << res.message;
    EXPECT_EQ(res.table->at("HP"), yr::Value(950));
    EXPECT_EQ(res.table->at("maxHP"), yr::Value(950));
    EXPECT_EQ(res.table->size(), 2u);
    EXPECT_EQ(r.ReadShort(), 1);
}

TEST(PropertyBlockReader, SameIdTwiceKeepsTheLastValue) {
    BinaryWriter w;
    // The count is that of entries on the wire, not of distinct keys, so a repeated id is counted
    // twice.
    w.WriteShort(2);
    w.WriteShort(100);
    w.WriteInt(1);
    w.WriteShort(100);
    w.WriteInt(2);
    auto r = readerOf(w);
    auto res = getPropertyTable(r);
    ASSERT_TRUE(res.ok());
    EXPECT_EQ(res.table->at("HP"), yr::Value(2));
}

TEST(PropertyBlockReader, EachWireTypeDecodes) {
    BinaryWriter w;
    w.WriteShort(5);
    w.WriteShort(200);
    // The byte is read as signed: 0xFF gives -1.
    w.WriteChar(0xFF);
    w.WriteShort(201);
    w.WriteShort(-2);
    w.WriteShort(202);
    w.WriteLLong(static_cast<int64_t>(0x8000000000000800ull));  // 2^63 + 2^11, read unsigned
    w.WriteShort(203);
    w.WriteFloat(1.5f);
    w.WriteShort(204);
    w.WriteString("道士");
    auto r = readerOf(w);
    auto res = getPropertyTable(r, typedSymbols());
    ASSERT_TRUE(res.ok()) << res.message;
    const auto& t = *res.table;
    EXPECT_EQ(t.at("small"), yr::Value(-1));
    EXPECT_EQ(t.at("mid"), yr::Value(-2));
    ASSERT_TRUE(t.at("big").isNumber());
    EXPECT_GT(t.at("big").asReal(), 0.0);
    // A signed read would come out negative. Neighbouring doubles are 2^11 apart from 2^63 on, so
    // this sum is held exactly and can be compared with ==.
    EXPECT_EQ(t.at("big").asReal(), 9223372036854777856.0);
    EXPECT_EQ(t.at("ratio").asReal(), 1.5);
    EXPECT_EQ(t.at("name"), yr::Value("道士"));
    // A wrong width for one type would shift the entries after it and leave bytes over or run
    // short.
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(PropertyBlockReader, GameTableReadsStringAndSixtyFourBitKeys) {
    BinaryWriter w;
    w.WriteShort(2);
    w.WriteShort(330);  // name
    w.WriteString("Alice");
    w.WriteShort(327);  // lastLoginTime, ms since the epoch
    // The value needs more than 32 bits, so an int32 read would neither keep it nor end at the
    // right byte.
    w.WriteLLong(1767225600000);
    auto r = readerOf(w);
    auto res = getPropertyTable(r);
    ASSERT_TRUE(res.ok()) << res.message;
    EXPECT_EQ(res.table->at("name"), yr::Value("Alice"));
    EXPECT_EQ(res.table->at("lastLoginTime"), yr::Value(1767225600000LL));
}

TEST(PropertyBlockReader, UnknownIdGivesTheExactErrorAndNoTable) {
    BinaryWriter w;
    w.WriteShort(2);
    w.WriteShort(100);
    w.WriteInt(5);
    // Without a row the width of the value is unknown, so the reader cannot step over it. The
    // whole block fails, including the HP entry that was already read.
    w.WriteShort(999);
    w.WriteInt(7);
    auto r = readerOf(w);
    auto res = getPropertyTable(r);
    EXPECT_FALSE(res.table);
    EXPECT_EQ(res.error, PropertyBlockResult::Error::UnknownSymbol);
    // The bytes themselves are complete; it is the table that lacks the id. Cut input is reported
    // apart from this, as a protocol error.
    EXPECT_FALSE(res.isProtocolError());
    EXPECT_EQ(res.message,
              "File=PropertyDictionaryReader Func=getPropertyTable fatal error! symbolRow == nil "
              "please check symbol. symbolId=999");
    // The count takes 2 bytes, the first entry 2 + 4 and the second id 2, which makes 10. The
    // value 7 is left unread.
    EXPECT_EQ(r.position(), 10u);  // just after the id
}

TEST(PropertyBlockReader, CutBlocksAreProtocolErrors) {
    BinaryWriter full;
    full.WriteShort(2);
    full.WriteShort(100);
    full.WriteInt(5);
    full.WriteShort(330);
    full.WriteString("abc");
    const auto& bytes = full.body();
    // Every proper prefix: inside the count, an id, an int, the text's length or its bytes.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // With n = 0 the body is empty and even the count is missing.
        iBinaryReader r(0, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
        auto res = getPropertyTable(r);
        EXPECT_FALSE(res.table) << n;
        EXPECT_TRUE(res.isProtocolError()) << n;
    }
}

TEST(SymbolTableBuild, RefusesUnknownTypesAndRepeatedIds) {
    auto unknown = SymbolTable::build({{100, "HP", "HP", "", "", "int32"},
                                       {101, "MP", "MP", "", "", "uint32"}});
    EXPECT_FALSE(unknown.table);
    // Only this part of the message is pinned, so the text around it may change.
    EXPECT_NE(unknown.error.find("unknown type \"uint32\""), std::string::npos);
    auto twice = SymbolTable::build({{100, "HP", "HP", "", "", "int32"},
                                     {100, "MP", "MP", "", "", "int32"}});
    EXPECT_FALSE(twice.table);
    // The type is known and the id is not repeated, so the id itself is the reason: 40000 is above
    // 32767, the top of a signed 16-bit number.
    EXPECT_FALSE(SymbolTable::build({{40000, "x", "x", "", "", "int32"}}).table);
}

TEST(SymbolTableBuild, GameTableHasEveryKeyRow) {
    const auto& s = GameData::Symbol();
    // A row added to or taken from the game's table has to change this number too.
    EXPECT_EQ(s.size(), 269u);
    struct Case {
        int id;
        const char* key;
        const char* type;
    } cases[] = {{100, "HP", "int32"},      {115, "maxPDef", "int32"},
                 {247, "girdWidth", "int32"}, {249, "positionX", "int32"},
                 {256, "sceneRefId", "string"}, {327, "lastLoginTime", "int64"},
                 {368, "birthday", "int64"}};
    for (const auto& c : cases) {
        const auto* e = s.find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->row.key, c.key);
        EXPECT_EQ(e->row.type, c.type);
    }
    // 99 and 369 are the direct neighbours of 100 and 368, which are both present. That span holds
    // 368 - 100 + 1 = 269 ids, the same as the number of rows.
    EXPECT_EQ(s.find(99), nullptr);
    EXPECT_EQ(s.find(369), nullptr);
}

TEST(CodedPropertyBlockReader, GameTableMatchesNoCode) {
    // Both entries are bare ids. No code is found for them, so no value bytes are taken and the 5
    // comes right after the second id.
    BinaryWriter w;
    w.WriteShort(2);
    w.WriteShort(100);
    w.WriteShort(999);
    w.WriteShort(5);
    auto r = readerOf(w);
    auto res = MF_getPropertyTable(r);
    ASSERT_TRUE(res.ok());
    EXPECT_TRUE(res.table->empty());
    EXPECT_EQ(r.ReadShort(), 5);
}

TEST(CodedPropertyBlockReader, CodesDecideTheWidthAndUnknownIdsArePassedOver) {
    // A row is an id, a key and a code: 1 reads a four-byte int, 2 a string and 7 a double, while
    // 8 and 12 take no bytes.
    const std::vector<SymbolCodeRow> rows = {
        {1, "a", 1}, {2, "s", 2}, {7, "d", 7}, {8, "none", 8}, {12, "other", 12}};
    BinaryWriter w;
    w.WriteShort(6);
    w.WriteShort(1);
    w.WriteInt(-3);
    w.WriteShort(2);
    w.WriteString("x");
    w.WriteShort(7);
    w.WriteDouble(2.25);
    w.WriteShort(8);   // no value
    w.WriteShort(12);  // no value
    w.WriteShort(50);  // no row: passed over
    w.WriteShort(9);
    auto r = readerOf(w);
    auto res = MF_getPropertyTable(r, rows);
    ASSERT_TRUE(res.ok());
    EXPECT_EQ(res.table->at("a"), yr::Value(-3));
    EXPECT_EQ(res.table->at("s"), yr::Value("x"));
    EXPECT_EQ(res.table->at("d").asReal(), 2.25);
    // A code without a value adds no key, not even one that holds nil.
    EXPECT_EQ(res.table->count("none"), 0u);
    // The 9 is reached only if all six entries took exactly their own bytes. Unlike
    // getPropertyTable, this reader goes on after an id it does not know.
    EXPECT_EQ(r.ReadShort(), 9);
}

}  // namespace
