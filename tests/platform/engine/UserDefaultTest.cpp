#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"

namespace yr {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/userdefault-XXXXXX";
        dir = mkdtemp(tmpl);
        store = dir / "data" / "UserDefault.json";
        ud().setStorePath(store.string());
    }
    void TearDown() override {
        ud().setStorePath("");
        fs::remove_all(dir);
    }
    UserDefault& ud() { return UserDefault::getInstance(); }

    fs::path dir, store;
};

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    ud().setStringForKey("Login_UserName", "玩家一号");
    ud().setStringForKey("spaced", "确   定");
    ud().setStringForKey("Recent_Id", "serverid=7&serverid=3&");
    ud().setIntegerForKey("Option_MusicValue", 30);
    ud().setIntegerForKey("negative", -2147483647 - 1);
    ud().setBoolForKey("installed", true);
    ud().setFloatForKey("ratio", 0.1f);
    ud().setDoubleForKey("precise", 1.0 / 3);
    ud().setStringForKey("gone", "x");
    ud().deleteValueForKey("gone");
    ASSERT_TRUE(ud().flush());

    ud().clear();
    ud().reload();  // a new process reads the file
    EXPECT_EQ(ud().getStringForKey("Login_UserName"), "玩家一号");
    EXPECT_EQ(ud().getStringForKey("spaced"), "确   定");
    EXPECT_EQ(ud().getStringForKey("Recent_Id"), "serverid=7&serverid=3&");
    EXPECT_EQ(ud().getIntegerForKey("Option_MusicValue"), 30);
    EXPECT_EQ(ud().getIntegerForKey("negative"), -2147483647 - 1);
    EXPECT_TRUE(ud().getBoolForKey("installed"));
    EXPECT_EQ(ud().getFloatForKey("ratio"), 0.1f);
    EXPECT_EQ(ud().getDoubleForKey("precise"), 1.0 / 3);
    EXPECT_FALSE(ud().hasKey("gone"));
}

TEST_F(UserDefaultTest, ReadsOfMissingKeysAndOtherKindsLikeATextStore) {
    ud().setStringForKey("digits", " 42 ");
    ud().setStringForKey("word", "abc");
    ud().setStringForKey("yes", "true");
    ud().setIntegerForKey("int", 5);
    ud().setBoolForKey("flag", false);
    ud().setDoubleForKey("real", 2.75);
    struct Case {
        const char* key;
        std::string asText;
        int asInt;
        bool asBool;
    };
    const Case cases[] = {
        {"never", "", 0, false},   {"digits", " 42 ", 42, false}, {"word", "abc", 0, false},
        {"yes", "true", 0, true},  {"int", "5", 5, true},         {"flag", "false", 0, false},
        {"real", "2.75", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ud().getStringForKey(c.key), c.asText);
        EXPECT_EQ(ud().getIntegerForKey(c.key), c.asInt);
        EXPECT_EQ(ud().getBoolForKey(c.key), c.asBool);
    }
    EXPECT_EQ(ud().getStringForKey("never", "dflt"), "dflt");
    EXPECT_EQ(ud().getIntegerForKey("word", -1), -1);
}

TEST_F(UserDefaultTest, TruncatedTempFileLeftByAKillLeavesTheLastGoodStore) {
    ud().setStringForKey("version", "1.0.0");
    ud().setIntegerForKey("count", 1);
    ASSERT_TRUE(ud().flush());
    std::string good = readFile(store);

    // A later flush was killed half way through writing its new file.
    writeFile(store.string() + ".tmp", good.substr(0, good.size() / 2));
    ud().reload();
    EXPECT_EQ(ud().getStringForKey("version"), "1.0.0");
    EXPECT_EQ(ud().getIntegerForKey("count"), 1);
    EXPECT_FALSE(fs::exists(store.string() + ".tmp"));

    ud().setIntegerForKey("count", 2);
    ASSERT_TRUE(ud().flush());
    ud().reload();
    EXPECT_EQ(ud().getIntegerForKey("count"), 2);
}

TEST_F(UserDefaultTest, FailedFlushReportsAndKeepsTheOldFile) {
    ud().setStringForKey("a", "old");
    ASSERT_TRUE(ud().flush());
    std::string before = readFile(store);
    fs::create_directory(store.string() + ".tmp");  // the new file cannot be created
    ud().setStringForKey("a", "new");
    LogCapture logs;
    EXPECT_FALSE(ud().flush());
    EXPECT_TRUE(logs.contains("UserDefault: cannot write"));
    EXPECT_EQ(readFile(store), before);
}

TEST_F(UserDefaultTest, StoreThatDoesNotParseIsSetAsideNotLost) {
    fs::create_directories(store.parent_path());
    writeFile(store, "{\"a\": \"x\", broken");
    LogCapture logs;
    ud().reload();
    EXPECT_FALSE(ud().hasKey("a"));
    EXPECT_TRUE(logs.contains("does not parse"));
    EXPECT_EQ(readFile(store.string() + ".bad"), "{\"a\": \"x\", broken");
    ud().setStringForKey("b", "y");
    ASSERT_TRUE(ud().flush());
    ud().reload();
    EXPECT_EQ(ud().getStringForKey("b"), "y");
}

TEST_F(UserDefaultTest, InvalidUtf8TextStillFlushes) {
    ud().setStringForKey("name", std::string("ab\xff", 3));
    EXPECT_TRUE(ud().flush());
    ud().reload();
    EXPECT_TRUE(ud().hasKey("name"));
}

}  // namespace
}  // namespace yr
