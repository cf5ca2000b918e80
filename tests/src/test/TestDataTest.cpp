/*
 * Covers the offline test data in both directions: TestData reads the shipped JSON or a copy in a
 * data folder, and G_writeHeroData writes that copy, called directly or from a script. The fixture
 * gives each test a folder of its own, so a load finds the shipped data until the test has written
 * a copy there. The script test fills in the global game config, which TearDown empties again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/FileUtils.h"
#include "platform/native/YRGameConfig.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginGameDef.h"
#include "src/common/ScriptApi.h"
#include "src/test/TestData.h"
#include "tests/src/TestDir.h"

namespace {

using yr::Value;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TestDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The search paths outlive a test, so the static flag adds the folder once per process,
        // not once per test.
        static bool sourceAssets = false;
        if (!sourceAssets) {
            yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
            sourceAssets = true;
        }
    }
    void TearDown() override { YRGameConfig::getInstance()->setData({}); }
    std::filesystem::path copy() const { return dir.path / TestData::kFile; }
    TestDir dir;
};

TEST_F(TestDataTest, TheShippedDataHasTheHeroAndFourPlayersWithTheSameKeysAndFullHitPoints) {
    auto d = TestData::load(dir.path.string());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->heroId.size(), 36u);
    for (const char* name : TestData::kTables) {
        const auto& t = d->table(name);
        EXPECT_EQ(t.size(), 52u) << name;
        EXPECT_EQ(t.at("HP"), t.at("maxHP")) << name;
        EXPECT_EQ(t.at("sceneRefId"), Value("S001")) << name;
    }
    EXPECT_EQ(d->table("testData3").at("armorModleId"), Value(1043));
    EXPECT_EQ(d->table("testData1").at("unionName"), Value("\"TestGuild\""));
}

TEST_F(TestDataTest, TextsThatAreNotTestDataAreRefusedWithTheirReason) {
    const std::string good =
        readFile(std::filesystem::path(LOGIN_SOURCE_DIR) / "assets" / TestData::kFile);
    ASSERT_TRUE(TestData::parse(good).data);
    struct Case {
        std::string text, error;
    };
    // The last two cases are the good text with a single edit, so the error can come from that
    // edit alone. The lengths given to replace cover the searched text exactly: 11 characters for
    // "testData4" with its quotes, 10 for "level": 1. If the text were not there, find would give
    // npos and replace would throw.
    std::string noTable = good;
    noTable.replace(noTable.find("\"testData4\""), 11, "\"testDataX\"");
    std::string badValue = good;
    badValue.replace(badValue.find("\"level\": 1"), 10, "\"level\": \"os.exit()\"");
    const Case cases[] = {
        {"return { const_testHeroId = 1 }", "not JSON"},
        {"[]", "not an object"},
        {R"({"const_testHeroId": 5})", "const_testHeroId is not a text"},
        {noTable, "no table testData4"},
        {badValue, "const_testHeroPD: level is not a whole number"},
    };
    for (const auto& c : cases) {
        auto p = TestData::parse(c.text);
        EXPECT_FALSE(p.data);
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

TEST_F(TestDataTest, TheWriterReplacesOneTableKeepsTheOthersAndRefusesToOverwriteABadCopy) {
    // The name holds a quote and a semicolon to show that such a text comes back unchanged after
    // writing and loading. "extra" is not a key of the tables and is dropped.
    PropertyTable hero = {
        {"level", Value(33)}, {"name", Value("Kim\"; os.exit()")}, {"extra", Value(1)}};
    ASSERT_TRUE(
        G_writeHeroData("id-2", {hero.begin(), hero.end()}, "testData2", true, dir.path.string()));
    EXPECT_FALSE(std::filesystem::exists(copy().string() + ".tmp"));
    auto d = TestData::load(dir.path.string());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->heroId, "id-2");
    EXPECT_EQ(d->table("testData2").at("level"), Value(33));
    EXPECT_EQ(d->table("testData2").at("name"), Value("Kim\"; os.exit()"));
    EXPECT_EQ(d->table("testData2").at("HP"), Value(0));  // missing keys take their defaults
    EXPECT_FALSE(d->table("testData2").count("extra"));
    EXPECT_EQ(d->table("testData1").at("name"), Value("TestPlayer1"));  // the shipped tables stay
    // A second write keeps the first.
    ASSERT_TRUE(G_writeHeroData("id-3", {{"level", Value(5)}}, "const_testHeroPD", true,
                                dir.path.string()));
    d = TestData::load(dir.path.string());
    EXPECT_EQ(d->table("testData2").at("level"), Value(33));
    EXPECT_EQ(d->table("const_testHeroPD").at("level"), Value(5));

    // Two refusals: a name that is not one of the tables, then a known table with the fourth
    // argument false.
    EXPECT_FALSE(G_writeHeroData("id", {}, "../evil", true, dir.path.string()));
    EXPECT_FALSE(G_writeHeroData("id", {}, "testData1", false, dir.path.string()));
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the writer looks at it.
    std::ofstream(copy()) << "not json";
    EXPECT_FALSE(G_writeHeroData("id", {}, "testData1", true, dir.path.string()));
    EXPECT_EQ(readFile(copy()), "not json");
}

TEST_F(TestDataTest, TheScriptWriterWorksOnlyOnTheDesktopPlatformWithTestMarkers) {
    struct Case {
        const char* platform;
        bool markers, written;
    };
    // Both conditions are needed: win32 without markers and android with markers each write
    // nothing.
    const Case cases[] = {{"win32", true, true}, {"win32", false, false}, {"android", true, false}};
    for (const auto& c : cases) {
        // A new folder per case, so the copy written by the first case can't make the file check
        // true for the later ones.
        TestDir data;
        GameConfigData config;
        config.platform = c.platform;
        config.testMarkers = c.markers;
        config.dataDir = data.path.string();
        YRGameConfig::getInstance()->setData(config);
        auto& host = yr::ScriptHost::instance();
        host.reset();
        ScriptApi::install();
        auto r =
            host.call("G_writeHeroData",
                      {Value("id"), Value(Value::Table{{"level", Value(2)}}), Value("testData1")});
        // A refusal is still an answer: the script gets false back, not an empty result.
        ASSERT_TRUE(r && !r->empty()) << c.platform;
        EXPECT_EQ((*r)[0], Value(c.written)) << c.platform << c.markers;
        EXPECT_EQ(std::filesystem::exists(data.path / TestData::kFile), c.written)
            << c.platform << c.markers;
    }
    yr::ScriptHost::instance().reset();
}

}  // namespace
