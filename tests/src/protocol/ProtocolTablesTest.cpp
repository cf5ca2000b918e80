/*
 * Checks the protocol tables against docs/protocol.md and against fixed ids, then sends property
 * blocks through the writer and the reader. The tables come first because the block code depends
 * on them: an entry's id decides its wire type on both sides. The tests share no state and can run
 * in any order, but the first one needs the source tree at run time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/native/BinaryStream.h"
#include "protocol/MessageIds.h"
#include "protocol/PropertyBlock.h"
#include "protocol/Symbols.h"
#include "src/actionEvent/ActionEvents.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, which is why the caller
// asserts on the text before it looks for rows.
std::string readDoc() {
    std::ifstream in(std::string(LOGIN_SOURCE_DIR) + "/docs/protocol.md");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The document is what the game-server side implements: it must list the tables as built.
TEST(ProtocolTables, DocumentListsEveryMessageAndSymbolRowAsBuilt) {
    const std::string doc = readDoc();
    ASSERT_FALSE(doc.empty());
    for (const auto& m : protocol::kMessages) {
        // The match is on exact text, spaces and backquotes included, so reformatting the
        // document's table breaks this test even when the names and ids are right.
        std::string row = "| `" + std::string(m.name) + "` | " + std::to_string(m.id) + " |";
        EXPECT_NE(doc.find(row), std::string::npos) << row;
    }
    for (size_t i = 0; i < protocol::kPropertyKeyCount; ++i) {
        auto s = protocol::symbolRowAt(i);
        std::string row = "| " + std::to_string(s.id) + " | `" + std::string(s.key) + "` | " +
                          std::string(s.type) + " |";
        EXPECT_NE(doc.find(row), std::string::npos) << row;
    }
}

// Ids run on from 100 in the order of the key list, so a row's index is its id less 100: "maxPDef"
// with id 115 is row 15. A key inserted in the middle would shift the ids after it.
TEST(ProtocolTables, SymbolRowsFollowTheKeyListRule) {
    struct Case {
        const char* key;
        int id;
        const char* type;
    } cases[] = {{"HP", 100, "int32"},        {"maxPDef", 115, "int32"},
                 {"minMDef", 116, "int32"},   {"nextAchieve", 145, "string"},
                 {"lastLoginTime", 327, "int64"}, {"name", 330, "string"},
                 {"vipType", 367, "int32"},   {"birthday", 368, "int64"}};
    for (const auto& c : cases) {
        EXPECT_EQ(protocol::symbolIdOf(c.key), c.id) << c.key;
        auto row = protocol::symbolRowAt(static_cast<size_t>(c.id - 100));
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.symbol, c.key);
        EXPECT_EQ(row.type, c.type) << c.key;
    }
    EXPECT_EQ(protocol::symbolRowAt(6).description, "生命百分比，值为1时生命上限提高1%");
    EXPECT_EQ(protocol::symbolIdOf("nosuchkey"), -1);
}

TEST(ProtocolTables, MessageLookupsBothWays) {
    EXPECT_EQ(protocol::messageIdByName("G2C_Result"), 99);
    EXPECT_EQ(protocol::messageIdByName("C2G_Charactor_Reg"), protocol::ActionEvents::C2G_Charactor_Reg);
    // Names are matched with their case. An unknown name gives -1, and an unknown id gives an
    // empty name.
    EXPECT_EQ(protocol::messageIdByName("c2g_charactor_reg"), -1);
    EXPECT_EQ(protocol::messageNameById(protocol::ActionEvents::G2C_Charactor_Login),
              "G2C_Charactor_Login");
    EXPECT_EQ(protocol::messageNameById(1), "");
    EXPECT_EQ(Achieve_Message_End, 2499);
    EXPECT_EQ(ActionEvents::G2C_Result, 99);
    // Id 2550 lies inside a segment, while 1050 falls between segments and gives a null pointer,
    // so callers must check before they use the result.
    EXPECT_EQ(protocol::segmentOf(2550)->beginName, "Game_Instance_Message_Begin");
    EXPECT_EQ(protocol::segmentOf(1050), nullptr);
}

TEST(ProtocolTables, WrittenBlockWalksBackEntryForEntry) {
    BinaryWriter w;
    ASSERT_TRUE(protocol::writePropertyBlock(
        w, {{protocol::SymbolId::HP, int64_t{950}},
            {protocol::SymbolId::name, std::string("战士")},
            {protocol::SymbolId::lastLoginTime, uint64_t{1767225600000}}}));
    // The block is read correctly only if the reader stops right at its end. Reading this 7 back
    // afterwards proves that no byte too many or too few was taken.
    w.WriteShort(7);  // the message's next field
    iBinaryReader r(0, w.body());
    std::vector<std::pair<int, protocol::BlockValue>> got;
    // The reader asks this function for the type of each id, so it must agree with the types the
    // writer used.
    auto res = protocol::readPropertyBlock(
        r, [](int id) { return protocol::sharedWireType(id); },
        [&](int id, protocol::BlockValue&& v) { got.emplace_back(id, std::move(v)); });
    EXPECT_EQ(res.status, protocol::BlockStatus::Ok);
    ASSERT_EQ(got.size(), 3u);
    // std::get throws if the value holds another type, so these lines check the type as well as
    // the number or text.
    EXPECT_EQ(std::get<int64_t>(got[0].second), 950);
    EXPECT_EQ(std::get<std::string>(got[1].second), "战士");
    EXPECT_EQ(std::get<uint64_t>(got[2].second), 1767225600000u);
    EXPECT_EQ(r.ReadShort(), 7);
}

TEST(ProtocolTables, WriterRefusesEntriesThatDoNotFitAndWritesNothing) {
    // The last two rows sit just past a 16-bit limit: 65536 is one above the unsigned maximum and
    // 32768 one above the signed one.
    const std::vector<std::vector<protocol::PropertyEntry>> bad = {
        {{999, int64_t{1}}},                                        // no row
        {{protocol::SymbolId::HP, std::string("x")}},               // text for a number
        {{protocol::SymbolId::name, int64_t{1}}},                   // number for a text
        {{protocol::SymbolId::name, std::string(65536, 'a')}},      // text too long
        std::vector<protocol::PropertyEntry>(32768, {protocol::SymbolId::HP, int64_t{1}}),
    };
    for (const auto& entries : bad) {
        BinaryWriter w;
        EXPECT_FALSE(protocol::writePropertyBlock(w, entries));
        // In the last row each entry is good by itself, so an empty body shows that the count is
        // checked before the first byte is written.
        EXPECT_TRUE(w.body().empty());
    }
}

}  // namespace
