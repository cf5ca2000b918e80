/*
 * Runs config text through parseGameConfig and config files through loadFile on the shared
 * YRGameConfig instance. Many failure cases splice one bad member into a minimal valid object, so
 * the message can be tied to that member. The success cases load a file and read it back through
 * the getters. The instance outlives each test, so a test that loads into it ends by storing an
 * empty GameConfigData.
 */
#include "platform/native/YRGameConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// The brace at index 0 matters: replace(1, 0, ...) inserts right behind it, so each inserted
// member brings its own trailing comma. The two channel codes cover both accepted forms, a number
// and a decimal text.
const char* kMinimal = R"({"platform":"win32","loginSettingUrl":"http://127.0.0.1:1/ls",
  "bridgeUrl":"http://127.0.0.1:1/bridge","gameKey":"gk","qdCode1":1001,"qdCode2":"7"})";

// The parser's result is a variant. get_if gives null when it does not hold a string, so success
// reads as "" and can never match a non-empty expected message.
std::string errorOf(const std::string& text) {
    auto r = parseGameConfig(text, "c.json");
    auto* e = std::get_if<std::string>(&r);
    return e ? *e : "";
}

TEST(YRGameConfig, RejectsBadConfigWithOneLineNamingFileAndKey) {
    // The order of the checks shows here: {"platform":"pc"} also lacks loginSettingUrl, yet the
    // platform value is what gets reported.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"{", "config error: c.json: not valid JSON: "},
        {"9E99949", "config error: c.json: not valid JSON: a number out of range"},
        {std::string(kMinimal).replace(1, 0, R"("httpTimeout":1e999,)"),
         "config error: c.json: not valid JSON: a number out of range"},
        {"[]", "config error: c.json: must hold one JSON object"},
        {R"({"platform":"win32"})", "config error: c.json: key \"loginSettingUrl\": missing"},
        {R"({"platform":"pc"})", "config error: c.json: key \"platform\": must be"},
        {std::string(kMinimal).replace(1, 0, R"("qdCode9":1,)"),
         "config error: c.json: key \"qdCode9\": unknown key"},
        {std::string(kMinimal).replace(1, 0, R"("stringConfig":{"isLog":1},)"),
         "config error: c.json: key \"stringConfig\": member \"isLog\" must be a text"},
        {std::string(kMinimal).replace(1, 0, R"("packagePublicKey":"abc",)"),
         "config error: c.json: key \"packagePublicKey\": must be 64 hex digits"},
        {std::string(kMinimal).replace(1, 0, R"("clientVersion":"1.2.3",)"),
         "config error: c.json: key \"clientVersion\": must be a version text"},
        {std::string(kMinimal).replace(1, 0, R"("httpTimeout":0,)"),
         "config error: c.json: key \"httpTimeout\": must be a whole number"},
    };
    for (auto& c : cases) {
        std::string err = errorOf(c.text);
        // rfind with position 0 can only match at the start, so this is a prefix test and the rest
        // of the message stays free.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << c.text << "\n gave: " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
    // Channel codes must be whole 32-bit numbers, as numbers or decimal texts.
    for (const char* bad : {"\"12a\"", "1.5", "4294967296", "\"\""}) {
        std::string text = kMinimal;
        // Swaps the four characters of the bare number 1001, so quoted texts land as JSON strings.
        // 4294967296 is 2^32, one more than 32 bits can hold.
        text.replace(text.find("1001"), 4, bad);
        EXPECT_EQ(errorOf(text), "config error: c.json: key \"qdCode1\": must be a 32-bit whole number")
            << bad;
    }
}

TEST(YRGameConfig, GettersGiveValuesAndDefaults) {
    auto* cfg = YRGameConfig::getInstance();
    auto dir = std::filesystem::temp_directory_path() / ("yrcfg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "c.json").string();
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFile reads it.
        std::ofstream(path) << std::string(kMinimal).replace(
            1, 0, R"("stringConfig":{"isLog":"1","jitOff":""},"accountSign":"ABCD",)");
    }
    ASSERT_EQ(cfg->loadFile(path), std::nullopt);
    EXPECT_EQ(cfg->getPlatform(), "win32");
    EXPECT_EQ(cfg->getQDCode1(), 1001);
    EXPECT_EQ(cfg->getQDCode1Text(), "1001");
    EXPECT_EQ(cfg->getQDCode2(), 7);
    EXPECT_EQ(cfg->getStringConfig("isLog"), "1");
    EXPECT_EQ(cfg->getStringConfig("jitOff"), "");
    // A key set to "" and a key that is absent read the same through this getter.
    EXPECT_EQ(cfg->getStringConfig("testMode"), "");  // unset
    EXPECT_EQ(cfg->getAccountSign(), "ABCD");
    EXPECT_EQ(cfg->getDebugPassword(), "");
    EXPECT_EQ(cfg->getQDKey(), "");
    EXPECT_FALSE(cfg->getTestMarkersEnabled());
    EXPECT_EQ(cfg->getClientVersion(), "1.0.0.0");
    EXPECT_EQ(cfg->getHttpConnectTimeoutSec(), 10);
    EXPECT_EQ(cfg->getHttpTimeoutSec(), 30);

    // A failed load names the file and keeps what was loaded.
    auto missing = (dir / "nope.json").string();
    EXPECT_EQ(cfg->loadFile(missing), "config error: " + missing + ": cannot read the file");
    EXPECT_EQ(cfg->getGameKey(), "gk");
    std::filesystem::remove_all(dir);
    cfg->setData({});
}

TEST(YRGameConfig, SampleConfigsLoad) {
    for (const char* name : {"desktop.json", "sdk.json"}) {
        auto path = std::string(LOGIN_SOURCE_DIR) + "/assets/config/" + name;
        EXPECT_EQ(YRGameConfig::getInstance()->loadFile(path), std::nullopt) << name;
    }
    // The instance holds the file loaded last, sdk.json, so the platform is that file's.
    EXPECT_EQ(YRGameConfig::getInstance()->getPlatform(), "android");
    YRGameConfig::getInstance()->setData({});
}

}  // namespace
