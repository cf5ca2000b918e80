// docs/config.md against the client: the keys are those the config reader knows, with their
// required flags and defaults; the text switches are those the sources look up; the test marker
// files behave as the doc's table says.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/native/YRGameConfig.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "tests/src/TestDir.h"
#include "tests/src/docs/DocTables.h"

// Declared by hand at global scope. Inside the unnamed namespace below it would name a different
// function, local to this file, and the link would fail.
LoginManager::Services defaultLoginServices();  // the login world's wiring

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The base configuration of the tests here. They copy it and then remove one key, add one key or
// set the marker fields, so it must itself be accepted: std::get on a refused parse throws.
const json kRequired = {{"platform", "win32"},
                        {"loginSettingUrl", "http://127.0.0.1:1/ls"},
                        {"bridgeUrl", "http://127.0.0.1:1/bridge"},
                        {"gameKey", "gk"},
                        {"qdCode1", 1001},
                        {"qdCode2", 7}};

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. On
// failure the caller gets an empty table, and its final loop then reports the known keys as
// undocumented.
doc::Table keysTable() {
    auto sec = doc::section(doc::read("config.md"), 2, "Keys");
    EXPECT_TRUE(sec);
    auto t = sec ? doc::table(sec->body, {"key", "type", "required", "default"}) : std::nullopt;
    EXPECT_TRUE(t && !t->rows.empty());
    return t.value_or(doc::Table{});
}

// Goes through text so that the real reader is exercised. The result holds either the parsed data
// or the error message.
std::variant<GameConfigData, std::string> parse(const json& j) {
    return parseGameConfig(j.dump(), "c.json");
}

TEST(ConfigDoc, KeysAreThoseTheReaderKnowsWithTheirFlagsAndDefaults) {
    auto t = keysTable();
    std::map<std::string, bool> known;
    for (const auto& k : gameConfigKeys()) known[k.key] = k.required;
    const auto base = std::get<GameConfigData>(parse(kRequired));
    std::set<std::string> documented;
    for (const auto& row : t.rows) {
        std::string key = doc::firstBackticked(t.at(row, "key"));
        documented.insert(key);
        // Must come before known[key] below, since operator[] would add an unknown key to the map
        // with the flag false.
        ASSERT_TRUE(known.count(key)) << key << " is documented but the reader does not know it";
        bool required = t.at(row, "required") == "yes";
        EXPECT_EQ(required, known[key]) << key;
        // A fresh copy for each row, so that exactly one key is missing. For gameKey the message
        // must contain "gameKey": missing, quotes included, which ties the error to the right key.
        json without = kRequired;
        without.erase(key);
        if (required) {
            auto r = parse(without);
            ASSERT_TRUE(std::holds_alternative<std::string>(r)) << key;
            EXPECT_NE(std::get<std::string>(r).find("\"" + key + "\": missing"), std::string::npos)
                << key;
            continue;
        }
        // The documented default, set, reads as the key left out.
        json with = kRequired;
        // The default cell is parsed as JSON, so a text default needs its double quotes in the
        // doc. With exceptions turned off, a bad cell gives a discarded value, which the next line
        // reports together with the key.
        with[key] = json::parse(t.at(row, "default"), nullptr, false);
        ASSERT_FALSE(with[key].is_discarded()) << key << ": default " << t.at(row, "default");
        auto r = parse(with);
        // The message after << is evaluated only when the check fails, and then the variant does
        // hold the error text, so this std::get does not throw.
        ASSERT_TRUE(std::holds_alternative<GameConfigData>(r)) << std::get<std::string>(r);
        EXPECT_TRUE(std::get<GameConfigData>(r) == base)
            << key << ": default " << t.at(row, "default");
    }
    // The other direction: the loop above finds documented keys that the reader lacks, this one
    // finds reader keys that the doc lacks.
    for (const auto& [key, required] : known)
        EXPECT_TRUE(documented.count(key)) << key << " is not documented";
}

// Every switch that a source file looks up by its literal name.
std::set<std::string> switchesLookedUp() {
    std::set<std::string> out;
    const std::string call = "getStringConfig(\"";
    for (const char* dir : {"src", "platform", "app"}) {
        // Throws if one of the three folders does not exist, so a renamed folder fails the test
        // and does not quietly shrink the set.
        for (const auto& f : fs::recursive_directory_iterator(fs::path(LOGIN_SOURCE_DIR) / dir)) {
            auto ext = f.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            for (size_t p = text.find(call); p != std::string::npos; p = text.find(call, p + 1)) {
                size_t b = p + call.size(), e = text.find('"', b);
                // Counts a call only when the closing quote is followed directly by the bracket.
                // getStringConfig("abc") yields abc, while a name put together from parts or
                // followed by a second argument is passed over.
                if (e != std::string::npos && text.compare(e, 2, "\")") == 0)
                    out.insert(text.substr(b, e - b));
            }
        }
    }
    return out;
}

TEST(ConfigDoc, TextSwitchesAreThoseTheSourcesLookUp) {
    auto sec = doc::section(doc::read("config.md"), 3, "Text switches (`stringConfig`)");
    ASSERT_TRUE(sec);
    auto t = doc::table(sec->body, {"key", "read by"});
    ASSERT_TRUE(t);
    std::set<std::string> documented;
    for (const auto& row : t->rows) documented.insert(doc::firstBackticked(t->at(row, "key")));
    auto looked = switchesLookedUp();
    // Guards against a search that finds nothing, which would otherwise agree with an empty table.
    EXPECT_FALSE(looked.empty());
    EXPECT_EQ(documented, looked);
}

// The marker files in a data folder of their own, with test markers on or off.
class ConfigDocMarkers : public ::testing::Test {
  protected:
    // The configuration is a singleton shared with other tests in the process, so it is copied
    // before each test and put back afterwards, also when an assertion ended the test early.
    void SetUp() override { saved = YRGameConfig::getInstance()->data(); }
    void TearDown() override { YRGameConfig::getInstance()->setData(saved); }
    // Replaces the whole configuration and points the data folder at this test's own directory.
    // Marker files stay in place between calls, so a test can flip the switch with the same file
    // present.
    void use(bool markers) {
        auto d = std::get<GameConfigData>(parse(kRequired));
        d.testMarkers = markers;
        d.dataDir = dir.path.string();
        YRGameConfig::getInstance()->setData(d);
    }
    // The file of the markers table whose rule names the given words.
    std::string markerFile(const std::string& words) {
        // Takes the file name from the doc, so the tests follow a renamed marker. The first row
        // whose rule contains the words wins; without one the failure is recorded and a name is
        // still returned, as the function must return something.
        auto sec = doc::section(doc::read("config.md"), 2, "Test marker files");
        auto t = sec ? doc::table(sec->body, {"file", "what it does", "rule"}) : std::nullopt;
        if (t)
            for (const auto& row : t->rows)
                if (t->at(row, "rule").find(words) != std::string::npos)
                    return doc::firstBackticked(t->at(row, "file"));
        ADD_FAILURE() << "no marker file whose rule names " << words;
        return "none";
    }
    GameConfigData saved;
    TestDir dir;
};

TEST_F(ConfigDocMarkers, TheTestServerFilesFirstLineIsUsedAsTheTableSays) {
    const std::string file = markerFile("first line");
    auto sec = doc::section(doc::read("config.md"), 2, "Test marker files");
    ASSERT_TRUE(sec);
    auto t = doc::table(sec->body, {"first line", "address asked"});
    ASSERT_TRUE(t && !t->rows.empty());
    for (const auto& row : t->rows) {
        std::string line = doc::firstBackticked(t->at(row, "first line"));
        // The table shows a carriage return as the two characters \r; here it becomes the real
        // one, to test a first line with a Windows line ending.
        if (auto cr = line.find("\\r"); cr != std::string::npos) line.replace(cr, 2, "\r");
        // Truncates what the previous row left. A non-empty line gets a second line after it, to
        // show that reading stops at the first; an empty one gives an empty file.
        std::ofstream(dir.file(file), std::ios::trunc)
            << line << (line.empty() ? "" : "\nsecond line\n");
        std::string asked = t->at(row, "address asked");
        std::optional<std::string> expected;
        // A cell that mentions loginSettingUrl means that no test address applies, so expected
        // stays empty. Other cells are compared as they stand, so they must hold the bare address.
        if (asked.find("loginSettingUrl") == std::string::npos) expected = asked;
        use(true);
        EXPECT_EQ(defaultLoginServices().testServerAddress(), expected) << t->at(row, "first line");
        // The file is still there, so this shows that the switch alone disables it.
        use(false);
        EXPECT_EQ(defaultLoginServices().testServerAddress(), std::nullopt) << "markers off";
    }
}

TEST_F(ConfigDocMarkers, TheWhitelistFileCountsOnlyWithMarkersOn) {
    const std::string file = markerFile("presence");
    // Creates an empty file: its presence is what counts. The temporary stream closes at the end
    // of the statement, before the first check.
    std::ofstream(dir.file(file)) << "";
    // One object is kept through all three checks, so its service has to look at the configuration
    // and the file on each call and not remember an earlier answer.
    ServerMgr servers;
    use(true);
    EXPECT_TRUE(servers.services().whitelistHolds());
    use(false);
    EXPECT_FALSE(servers.services().whitelistHolds());
    fs::remove(dir.file(file));
    use(true);
    EXPECT_FALSE(servers.services().whitelistHolds());
}

}  // namespace
