// docs/protocol.md against the client: every message table decodes what the client's own writer
// wrote, or encodes what the client's own handler reads; the result-code texts, the role keys and
// the timing are the client's.
#include <algorithm>
#include <functional>
#include <set>

#include "platform/native/YRPriorityNotificationCenter.h"
#include "protocol/MessageIds.h"
#include "protocol/Symbols.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/data/GameDataCode.h"
#include "src/object/manager/RoleRequests.h"
#include "src/object/res/ResManager.h"
#include "src/utils/PropertyDictionary.h"
#include "tests/src/docs/DocTables.h"
#include "tests/src/login/LoginFixture.h"

namespace yr {
// Values print as their text in failure messages.
[[maybe_unused]] static void PrintTo(const Value& v, std::ostream* os) {
    *os << v.toString();
}
}  // namespace yr

namespace {

using yr::Value;
using Fields = std::map<std::string, Value>;

// ---- the doc's own forms --------------------------------------------------------------------

// How a form of the Field forms table lies on the wire.
struct Form {
    int bytes = 0;  // 0: a text (u16 length + bytes)
    bool real = false;
};

// Parsed once and cached. The names in the writer and reader columns share one map, so a message
// table may name a form by either call. A missing section or table gives an empty map, and then
// decode reports "no form" for the fields it looks up.
const std::map<std::string, Form>& forms() {
    static const std::map<std::string, Form> f = [] {
        std::map<std::string, Form> out;
        auto sec = doc::section(doc::read("protocol.md"), 3, "Field forms");
        if (!sec) return out;
        auto t = doc::table(sec->body, {"writer call", "reader call", "bytes", "form"});
        if (!t) return out;
        for (const auto& row : t->rows) {
            std::string bytes = t->at(row, "bytes");
            // A bytes cell holding the letter n marks a variable length and becomes 0; a cell "4"
            // becomes 4. Other cells must start with a number, because std::stoi throws otherwise.
            Form form{bytes.find('n') != std::string::npos ? 0 : std::stoi(bytes),
                      t->at(row, "form").find("IEEE") != std::string::npos};
            for (const char* col : {"writer call", "reader call"})
                for (const auto& name : doc::backticked(t->at(row, col))) out[name] = form;
        }
        return out;
    }();
    return f;
}

// The symbol table of the doc: key -> (id, type).
const std::map<std::string, std::pair<int, std::string>>& docSymbols() {
    // Cached like forms(). A missing section or table leaves the map empty, which docBlock turns
    // into a test failure for the keys it looks up.
    static const std::map<std::string, std::pair<int, std::string>> s = [] {
        std::map<std::string, std::pair<int, std::string>> out;
        auto sec =
            doc::section(doc::read("protocol.md"), 2, "Property blocks and the symbol table");
        if (!sec) return out;
        auto t = doc::table(sec->body, {"id", "key", "type"});
        if (!t) return out;
        for (const auto& row : t->rows)
            out[doc::firstBackticked(t->at(row, "key"))] = {std::stoi(t->at(row, "id")),
                                                            t->at(row, "type")};
        return out;
    }();
    return s;
}

// `repeat` names the count field that governs the field, and is empty for a field that occurs
// once. `form` is a key of forms(), or the plain cell text, such as "property block".
struct Field {
    std::string name, form, repeat;
};
struct Message {
    std::string name;
    int id = 0;
    bool fromClient = false;
    bool sentByThisBuild = true;
    std::vector<Field> fields;
};

// Builds the message list from the level 3 headings, skipping those that lack the name, id and
// direction pattern. A message without a field table is kept with no fields, so its body is
// expected to be empty.
std::vector<Message> docMessages() {
    std::vector<Message> out;
    const std::string dash = "` — id ", comma = ", ";
    for (const auto& s : doc::sections(doc::read("protocol.md"), 3)) {
        // "`NAME` — id N, client to game server" (or "game server to client")
        const std::string& h = s.heading;
        // `dash` starts with the closing backtick, so nameEnd is that backtick's position. For
        // "`ABC` — id 12, client to game server", nameEnd is 4, the name is the 3 characters from
        // position 1, and the id is the text between `dash` and the first ", ".
        size_t nameEnd = h.find(dash), idEnd = h.find(comma);
        if (h.rfind("`", 0) != 0 || nameEnd == std::string::npos || idEnd == std::string::npos)
            continue;
        std::string direction = h.substr(idEnd + comma.size());
        if (direction != "client to game server" && direction != "game server to client") continue;
        std::string name = h.substr(1, nameEnd - 1);
        int id = std::stoi(h.substr(nameEnd + dash.size(), idEnd - nameEnd - dash.size()));
        // Line breaks become spaces so that "Not sent by this build" is found even when the prose
        // wraps in the middle of it.
        std::string prose = s.body;
        std::replace(prose.begin(), prose.end(), '\n', ' ');
        Message msg{name,
                    id,
                    direction == "client to game server",
                    prose.find("Not sent by this build") == std::string::npos,
                    {}};
        if (auto t = doc::table(s.body, {"#", "field", "form", "repeat"})) {
            for (const auto& row : t->rows) {
                std::string form = doc::firstBackticked(t->at(row, "form"));
                // A form cell without backticks falls back to its raw text. That is how "property
                // block" reaches the comparison in encode.
                msg.fields.push_back({doc::firstBackticked(t->at(row, "field")),
                                      form.empty() ? t->at(row, "form") : form,
                                      doc::firstBackticked(t->at(row, "repeat"))});
            }
        }
        out.push_back(std::move(msg));
    }
    return out;
}

// ---- a decoder and an encoder driven by a doc table -------------------------------------------

struct Bytes {
    // `failed` is never cleared once set, so a caller can run through all the fields and check it
    // once at the end.
    std::vector<uint8_t> data;
    size_t pos = 0;
    bool failed = false;
    // Reads n bytes, high byte first, and sign-extends. For n = 2, FF FE gives 0xFFFE; bit 15 is
    // set, so the upper 48 bits are filled and the result is -2. The n < 8 test keeps the shift
    // below 64, which would be undefined. A short buffer returns 0 and leaves pos where it is.
    int64_t integer(int n) {
        if (pos + n > data.size()) return failed = true, 0;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | data[pos++];
        if (n < 8 && (v >> (8 * n - 1)) & 1) v |= ~uint64_t{0} << (8 * n);
        return static_cast<int64_t>(v);
    }
    std::string text() {
        // integer() sign-extends, and the cast undoes that for the unsigned length: FF FF comes
        // back as -1 and becomes 65535. `failed` has to be checked next, since a failed read also
        // returns 0 and would look like an empty text.
        size_t n = static_cast<uint16_t>(integer(2));
        if (failed || pos + n > data.size()) return failed = true, std::string();
        std::string s(data.begin() + pos, data.begin() + pos + n);
        pos += n;
        return s;
    }
    // Writes the low n bytes, high byte first, the mirror of integer(): -2 with n = 2 gives FF FE.
    // Higher bytes are dropped, so a value too wide for its documented form would not survive a
    // round trip.
    void putInteger(int64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            data.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    // The length counts bytes, not characters: two Chinese characters in UTF-8 give 00 06 and six
    // bytes.
    void putText(const std::string& s) {
        putInteger(static_cast<int64_t>(s.size()), 2);
        data.insert(data.end(), s.begin(), s.end());
    }
};

// A repeated group is named "<field>[i]" in the value map.
std::string key(const Field& f, int i) {
    return f.repeat.empty() ? f.name : f.name + "[" + std::to_string(i) + "]";
}

// Walks the doc's fields, groups repeated by their count field; `one` reads or writes a field.
template <class Fn>
void walk(const Message& m, const Fields& values, Fn one) {
    // Neighbouring fields with the same `repeat` form one group, written entry by entry: with a
    // count of 2, all the group's fields run for entry 0, then all for entry 1. The same fields
    // split by an unrelated one would be two separate groups.
    for (size_t i = 0; i < m.fields.size();) {
        if (m.fields[i].repeat.empty()) {
            one(m.fields[i], m.fields[i].name);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < m.fields.size() && m.fields[end].repeat == m.fields[i].repeat) ++end;
        // The count is looked up when the group is reached, not before the walk. decode passes the
        // map it is still filling, so the count field must come before its group in the table. An
        // absent count means no entries.
        auto n = values.find(m.fields[i].repeat);
        int count = n == values.end() ? 0 : static_cast<int>(n->second.asInt());
        for (int r = 0; r < count; ++r)
            for (size_t f = i; f < end; ++f) one(m.fields[f], key(m.fields[f], r));
        i = end;
    }
}

// Returns an empty string when the table fits the body exactly, else the problems joined into one
// text. Both too few and too many bytes count as a mismatch, so a field left out of the doc is
// noticed even if the others decode.
std::string decode(const Message& m, const std::vector<uint8_t>& body, Fields& out) {
    Bytes b{body};
    std::string error;
    walk(m, out, [&](const Field& f, const std::string& name) {
        auto form = forms().find(f.form);
        // A field of unknown form is reported and consumes nothing, so the fields after it are
        // read from the wrong offset. The first error in the text is the one to look at.
        if (form == forms().end()) return void(error += "no form " + f.form + "; ");
        out[name] = form->second.bytes == 0
                        ? Value(b.text())
                        : Value(static_cast<long long>(b.integer(form->second.bytes)));
    });
    if (b.failed)
        error += "the body ends before the doc's fields; ";
    else if (b.pos != body.size())
        error += std::to_string(body.size() - b.pos) + " bytes after the doc's fields; ";
    return error;
}

// A property block by the doc's symbol table: i16 count, then i16 id and the value per entry.
std::vector<uint8_t> docBlock(const std::vector<std::pair<std::string, Value>>& props) {
    // Widths for the non-string types of the symbol table. A type name not listed here makes
    // widths.at throw, so a new type in the doc needs an entry.
    static const std::map<std::string, int> widths = {
        {"int32", 4}, {"int16", 2}, {"int8", 1}, {"int64", 8}};
    Bytes b;
    // The count is written before the keys are looked up. A key without a symbol row is skipped
    // and leaves the count too high, but the test has already been marked as failed by then.
    b.putInteger(static_cast<int64_t>(props.size()), 2);
    for (const auto& [k, v] : props) {
        auto row = docSymbols().find(k);
        if (row == docSymbols().end()) {
            ADD_FAILURE() << "docs/protocol.md has no symbol row for " << k;
            continue;
        }
        b.putInteger(row->second.first, 2);
        if (row->second.second == "string")
            b.putText(v.asString());
        else
            b.putInteger(v.asInt(), widths.at(row->second.second));
    }
    return b.data;
}

std::vector<uint8_t> encode(const Message& m, const Fields& values,
                            const std::vector<uint8_t>& block) {
    Bytes b;
    walk(m, values, [&](const Field& f, const std::string& name) {
        // The block is inserted as it stands, with no length in front; its length travels in a
        // field of its own, such as propertyLength. This branch comes before the lookups because
        // the block has no entry in `values`.
        if (f.form == "property block")
            return b.data.insert(b.data.end(), block.begin(), block.end()), void();
        auto form = forms().find(f.form);
        auto v = values.find(name);
        if (form == forms().end() || v == values.end())
            return void(ADD_FAILURE() << m.name << ": cannot write " << name);
        if (form->second.bytes == 0)
            b.putText(v->second.asString());
        else
            b.putInteger(v->second.asInt(), form->second.bytes);
    });
    return b.data;
}

// Goes through long long, as decode does for integers, so that expected and decoded values are
// built alike before they are compared.
Value n(long long v) {
    return Value(v);
}

// ---- what the client writes -------------------------------------------------------------------

struct Written {
    // An empty writer stops the test at its ASSERT_TRUE, before it is dereferenced.
    std::optional<BinaryWriter> writer;
    Fields fields;
};

std::map<std::string, Written> clientWrites() {
    ClientInfo info{"12",      "app-key", 2,      "1.0.0.1", "chan-3", "dev-uuid",
                    "carrier", "model-x", "wifi", 1280,      720,      "u1001"};
    // The values are what the doc's table must yield, keyed by the doc's field names. Some probe a
    // width or a sign: 1767225600000 does not fit in 4 bytes, and -2 needs sign extension. In the
    // C2G_Charactor_Reg case the writer takes 3 then 2, while the expected gender is 2 and
    // profession 3, so swapped rows in the doc would show.
    return {
        {"C2G_User_Auth",
         {RoleRequests::writeUserAuth(
              {"1001", "张三", 1767225600000LL, "c2lnbg", "dev-uuid", 1001, -2}),
          {{"identityId", Value("1001")},
           {"userName", Value("张三")},
           {"tstamp", n(1767225600000LL)},
           {"sign", Value("c2lnbg")},
           {"uuid", Value("dev-uuid")},
           {"qdCode1", n(1001)},
           {"qdCode2", n(-2)}}}},
        {"C2G_Charactor_Get", {RoleRequests::writeCharactorGet(), {}}},
        {"C2G_Charactor_Login",
         {RoleRequests::writeCharactorLogin(Value("r-1"), 960, 640),
          {{"roleId", Value("r-1")}, {"width", n(960)}, {"height", n(640)}}}},
        {"C2G_Charactor_Reg",
         {RoleRequests::writeCharactoCreate(3, 2, Value("新名字")),
          {{"gender", n(2)}, {"profession", n(3)}, {"name", Value("新名字")}}}},
        {"C2G_Character_Delete",
         {RoleRequests::writeCharactoRemoveRole(Value("r-1")), {{"roleId", Value("r-1")}}}},
        {"C2G_CharacterMiscInfo",
         {RoleRequests::writeCharacterMiscInfo(info),
          {{"serverId", Value("12")},
           {"appKey", Value("app-key")},
           {"platform", n(2)},
           {"clientVersion", Value("1.0.0.1")},
           {"channelId", Value("chan-3")},
           {"uuid", Value("dev-uuid")},
           {"carrier", Value("carrier")},
           {"model", Value("model-x")},
           {"network", Value("wifi")},
           {"frameWidth", n(1280)},
           {"frameHeight", n(720)},
           {"openId", Value("u1001")}}}},
        {"C2G_resDownloadCanGetReward",
         {ResManager::writeRewardMessage(protocol::ActionEvents::C2G_resDownloadCanGetReward,
                                         std::nullopt),
          {}}},
        {"C2G_resDownloadGetReward",
         {ResManager::writeRewardMessage(protocol::ActionEvents::C2G_resDownloadGetReward,
                                         std::string("reward-7")),
          {{"rewardId", Value("reward-7")}}}},
    };
}

TEST(ProtocolDoc, EveryMessageTheClientWritesDecodesByItsTable) {
    auto writes = clientWrites();
    std::set<std::string> documented;
    for (const auto& m : docMessages()) {
        if (!m.fromClient) continue;
        documented.insert(m.name);
        auto w = writes.find(m.name);
        if (w == writes.end()) {
            // A documented message that the client does not write passes only if its prose says
            // that it is not sent by this build.
            EXPECT_FALSE(m.sentByThisBuild)
                << m.name << ": documented as sent, but the client writes no such message";
            continue;
        }
        ASSERT_TRUE(w->second.writer) << m.name;
        EXPECT_EQ(w->second.writer->messageId(), m.id) << m.name << ": the doc's id";
        Fields got;
        EXPECT_EQ(decode(m, w->second.writer->body(), got), "") << m.name;
        EXPECT_EQ(got, w->second.fields) << m.name << ": fields decoded by the doc's table";
    }
    // The opposite direction: a message that the client writes but the doc lacks also fails.
    for (const auto& [name, w] : writes)
        EXPECT_TRUE(documented.count(name)) << name << " has no table";
}

// ---- what the client reads --------------------------------------------------------------------

class ProtocolDocReads : public LoginFixture {
  protected:
    // The base fixture comes first because the handler is built from its services. TearDown runs
    // in reverse and drops the handler while the fixture is still up.
    void SetUp() override {
        LoginFixture::SetUp();
        handler = std::make_unique<LoginActionHandler>(
            handlerServices());  // bound like the login world's
        SceneManager::switchTo("LoginScene");
    }
    void TearDown() override {
        handler.reset();
        LoginFixture::TearDown();
    }
    // Sends the bytes as the game server would: to the observers of the doc's id.
    void arrive(const Message& m, const std::vector<uint8_t>& body) {
        // The body is exactly what the doc's table describes, so a client that reads one more
        // field than documented runs off the end and sets the flag. Wrongly ordered or typed
        // fields show up in the case's own check instead.
        iBinaryReader r(static_cast<uint16_t>(m.id), body);
        bool overran = false;
        YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->postMessage(r, &overran);
        EXPECT_FALSE(overran) << m.name << ": the client read past the doc's fields";
    }
    std::unique_ptr<LoginActionHandler> handler;
};

TEST_F(ProtocolDocReads, EveryMessageTheClientReadsIsReadAsItsTableSays) {
    const std::vector<std::pair<std::string, Value>> props = {
        {"positionX", n(32)}, {"positionY", n(48)}, {"sceneRefId", Value("S001")}};
    // Built once, ahead of the cases, because G2C_Charactor_Login needs its size for
    // propertyLength and encode needs the same bytes for the block field.
    const auto block = docBlock(props);
    struct Case {
        Fields values;
        std::function<void()> check;
    };
    std::map<std::string, Case> cases = {
        {"G2C_Result",
         {{{"requestId", n(protocol::ActionEvents::C2G_Charactor_Login)},
           {"errCode", n(-2147483640)}},
          [this] {
              // The code goes out as a negative number and is reported as its unsigned 32-bit
              // reading: 4294967296 - 2147483640 = 2147483656.
              EXPECT_TRUE(saw("event EventErrorCode " +
                              std::to_string(protocol::ActionEvents::C2G_Charactor_Login) +
                              " 2147483656"));
              EXPECT_TRUE(saw("event EVENT_SELECT_ROLE_UI"));
              EXPECT_TRUE(saw("hideCover"));
          }}},
        {"G2C_Charactor_Get",
         {{{"count", n(2)},
           {"characterId[0]", Value("r-1")},
           {"name[0]", Value("张三")},
           {"level[0]", n(45)},
           {"gender[0]", n(2)},
           {"profession[0]", n(3)},
           {"characterId[1]", Value("r-2")},
           {"name[1]", Value("Li")},
           {"level[1]", n(7)},
           {"gender[1]", n(1)},
           {"profession[1]", n(1)}},
          [this] {
              // Heroes are numbered from 1 here, while entries on the wire count from 0: entry [0]
              // is hero 1 and entry [1] is hero 2.
              auto first = lm->getLoginHeroObj(Value(1)), second = lm->getLoginHeroObj(Value(2));
              ASSERT_TRUE(first && second);
              EXPECT_EQ(first->getCharacterId(), Value("r-1"));
              EXPECT_EQ(first->getName(), Value("张三"));
              EXPECT_EQ(first->getLevel(), n(45));
              EXPECT_EQ(first->getGender(), n(2));
              EXPECT_EQ(first->getProfession(), n(3));
              EXPECT_EQ(second->getCharacterId(), Value("r-2"));
              EXPECT_EQ(second->getProfession(), n(1));
              EXPECT_TRUE(needExtend);
              EXPECT_TRUE(saw("event EVENT_SELECT_ROLE_UI"));
          }}},
        {"G2C_Character_Delete",
         {{{"characterId", Value("r-1")}},
          [this] { EXPECT_TRUE(saw("event EventDeleteRole r-1")); }}},
        {"G2C_Charactor_Login",
         {{{"heroId", Value("hero-7")},
           {"propertyLength", n(static_cast<long long>(block.size()))},
           {"newRole", n(1)}},
          [this] {
              // Time has to move on before the checks, which look for the hero and the map after
              // 0.6 seconds.
              advance(0.6);
              EXPECT_EQ(count("event EventHeroEnterGame"), 1u);
              EXPECT_EQ(game.countOf("createHero hero-7 "), 1u);
              auto hero =
                  std::find_if(game.calls.begin(), game.calls.end(),
                               [](const std::string& c) { return c.rfind("createHero", 0) == 0; });
              ASSERT_NE(hero, game.calls.end());
              // The call must end with positionX and positionY from the property block, which
              // shows that the client decoded a block laid out by the doc's symbol table. The size
              // test comes first because size() - 6 would wrap around on a shorter string.
              EXPECT_TRUE(hero->size() > 6 && hero->substr(hero->size() - 6) == " 32 48") << *hero;
              EXPECT_EQ(game.countOf("loadMap S001"), 1u);
              EXPECT_TRUE(saw("report createRole"));
          }}},
    };
    std::set<std::string> documented;
    for (const auto& m : docMessages()) {
        if (m.fromClient) continue;
        documented.insert(m.name);
        auto c = cases.find(m.name);
        // Unlike the write test, there is no exemption here: a documented server message without a
        // case stops the test.
        ASSERT_NE(c, cases.end()) << m.name << ": documented as read, but no case here";
        // Messages arrive in the doc's order at one handler, and only the log is cleared between
        // them. Other state carries over, including game.calls, which is why the counts of 1 hold
        // for the whole run so far.
        log.clear();
        arrive(m, encode(m, c->second.values, block));
        c->second.check();
    }
    for (const auto& [name, c] : cases)
        EXPECT_TRUE(documented.count(name)) << name << " has no table";
}

// ---- result codes, role keys, timing -----------------------------------------------------------

TEST(ProtocolDoc, ResultCodeTextsAreTheClients) {
    auto sec = doc::section(doc::read("protocol.md"), 2, "Result codes");
    ASSERT_TRUE(sec);
    auto t = doc::table(sec->body, {"code", "text"});
    ASSERT_TRUE(t && !t->rows.empty());
    for (const auto& row : t->rows) {
        // Parsed as hexadecimal into an unsigned 64-bit value, so a code with the top bit of 32
        // set stays positive, as in 80000008 = 2147483656.
        uint64_t code = std::stoull(t->at(row, "code"), nullptr, 16);
        std::string text = t->at(row, "text");
        // "(no text)" in the doc asserts that the client holds no entry for the code. In the other
        // rows a missing entry becomes "(none)", so the comparison fails with a readable message.
        auto held = GameData::Code.text(code);
        if (text == "(no text)")
            EXPECT_FALSE(held) << t->at(row, "code");
        else
            EXPECT_EQ(held.value_or("(none)"), text) << t->at(row, "code");
    }
}

TEST(ProtocolDoc, RoleKeysHaveTheClientsRowsAndDefaults) {
    auto sec = doc::section(doc::read("protocol.md"), 2, "Role properties the login reads");
    ASSERT_TRUE(sec);
    auto t = doc::table(sec->body, {"key", "symbol id", "type", "default"});
    ASSERT_TRUE(t && !t->rows.empty());
    for (const auto& row : t->rows) {
        std::string k = doc::firstBackticked(t->at(row, "key"));
        int id = protocol::symbolIdOf(k);
        // Must hold before the subtraction below, since a smaller id would wrap to a huge index
        // when cast to size_t.
        ASSERT_GE(id, protocol::kFirstSymbolId) << k;
        EXPECT_EQ(std::to_string(id), t->at(row, "symbol id")) << k;
        // One index serves both symbolRowAt and kPropertyKeys, so the two must list the keys in
        // the same order.
        auto index = static_cast<size_t>(id - protocol::kFirstSymbolId);
        EXPECT_EQ(std::string(protocol::symbolRowAt(index).type), t->at(row, "type")) << k;
        const Value& d = PropertyDictionary::defaultOf(protocol::kPropertyKeys[index].kind);
        // String defaults are compared with quotes around them, numbers without, so the doc has to
        // tell "0" from 0.
        EXPECT_EQ(d.isString() ? "\"" + d.asString() + "\"" : d.toString(), t->at(row, "default"))
            << k;
    }
}

// The timers a server must keep to, on the connection service itself.
TEST(ProtocolDoc, TimingIsTheConnectionServices) {
    auto sec = doc::section(doc::read("protocol.md"), 2, "Timing");
    ASSERT_TRUE(sec);
    auto t = doc::table(sec->body, {"timer", "length"});
    ASSERT_TRUE(t);
    std::map<std::string, double> seconds;
    for (const auto& row : t->rows) {
        std::string len = t->at(row, "length");
        double v = std::stod(len);
        // std::stod stops at the unit, so "250 ms" reads as 250 and is scaled to 0.25, while "5 s"
        // stays 5.
        seconds[t->at(row, "timer")] = len.find("ms") != std::string::npos ? v / 1000 : v;
    }
    yr::ManualClock clock;
    yr::Director::getInstance().setClock(&clock);
    int64_t lastPacket = 0;
    std::vector<int> codes;
    int connects = 0;
    std::function<void(int)> result;
    ConnectionService::Native native{[] {},
                                     [&](const std::string&, int, std::function<void(int)> fn) {
                                         ++connects;
                                         result = std::move(fn);
                                     },
                                     [] {}, [&] { return lastPacket; }};
    auto advance = [](double s) { yr::Director::getInstance().advance(s, 0.01); };
    {
        ConnectionService cs(native);
        cs.setCallback([&](int c) { codes.push_back(c); });
        cs.connect(Value("127.0.0.1"), Value(7001));
        // Brackets the delay: no attempt 0.02 s before it, exactly one 0.02 s after it.
        advance(seconds.at("connect delay") - 0.02);
        EXPECT_EQ(connects, 0);
        advance(0.04);
        EXPECT_EQ(connects, 1);
        // The timeout runs from connect(), not from the delayed attempt. Already 0.02 s past the
        // delay, this step ends 0.08 s before the timeout, and the next one ends 0.12 s after it.
        advance(seconds.at("connect timeout") - seconds.at("connect delay") - 0.1);
        EXPECT_TRUE(codes.empty());
        advance(0.2);
        EXPECT_EQ(codes, std::vector<int>{ConnectState::Timeout});

        codes.clear();
        cs.connect(Value("127.0.0.1"), Value(7001));
        // Has to be longer than the connect delay, so that `result` holds the callback of this
        // second attempt when it is called with 0 for success.
        advance(0.2);
        result(0);
        // Set before the watchdog starts, so that the silence is measured from now and not from
        // time 0.
        lastPacket = clock.nowMillis();
        cs.startPackageSchedule();
        const double silence = seconds.at("packet silence limit"),
                     tick = seconds.at("packet watchdog tick");
        advance(silence - tick - 0.05);
        EXPECT_EQ(codes, std::vector<int>{ConnectState::Connected})
            << "closed before the silence limit";
        lastPacket = clock.nowMillis();  // a frame arrives: the silence starts again
        // Since the watchdog started, about twice the silence limit less two ticks has now passed.
        // With a limit of 30 and a tick of 5 that is 49.95 s, so still being connected proves that
        // the new packet restarted the count.
        advance(silence - tick);
        EXPECT_EQ(cs.getState(), ConnectState::Connected);
        // The silence is checked once a tick, so the close may come up to a tick after the limit.
        // Two more ticks reach limit + tick, past the latest moment.
        advance(2 * tick);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(codes, (std::vector<int>{ConnectState::Connected, ConnectState::Disconnect}));
    }
    // These two are compared with the client's constants and not played out on the clock.
    EXPECT_EQ(seconds.at("reconnect window"), LoginManager::MaxReconnectTime);
    EXPECT_EQ(seconds.at("login reply wait"), LoginManager::kConnectSpinnerSeconds);
    yr::Director::getInstance().reset();
    // The clock is a local, so the director must let go of it before the test returns.
    yr::Director::getInstance().setClock(nullptr);
}

}  // namespace
