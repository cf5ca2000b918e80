#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "src/config/LoginWords.h"
#include "src/config/UserDefaultKey.h"
#include "src/utils/TextFormat.h"

namespace {

std::string readAsset(const std::string& rel) {
    std::ifstream in(std::string(LOGIN_SOURCE_DIR) + "/assets/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LoginWordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(Config::loadNeutralTexts(readAsset("texts/login_words_neutral.json")), "");
    }
};

TEST_F(LoginWordsTest, IdSetIsExactlyTheTablesList) {
    EXPECT_EQ(Config::LoginWords.ids(), Config::loginWordIds());
    EXPECT_EQ(Config::LoginWords.size(), 153u);
    for (int id : {1047, 1048, 1049, 1050, 1052, 1053, 1054, 1055, 1058, 8011, 8013, 13409, 343, 10044})
        EXPECT_FALSE(Config::LoginWords.get(id)) << id;
    EXPECT_EQ(Config::LoginWords[8011], "");
}

TEST_F(LoginWordsTest, ShownTextsByteForByte) {
    struct Case { int id; const char* text; };
    const Case cases[] = {
        {10043, "确   定"},
        {10045, "取   消"},
        {327, "请输入\"OK\"来确认"},
        {332, "版本："},
        {333, "资源版本："},
        {10519, "项目版本:%s"},
        {10520, "服务器:%s"},
        {10521, "角色名：%s"},
        {339, "获取服务器列表失败，是否重试？"},
        {358, "无法解析服务器数据, 是否重试?"},
        {353, "您的手机空间不足, 游戏初始化需要其他的%.2fMB空间, 请注意清理手机内存。"},
        {1042, "错误码:%s%x(%s前)"},
        {14011, "当前进度："},
        {20002, "点击换区"},
    };
    for (const auto& c : cases) EXPECT_EQ(Config::LoginWords[c.id], c.text) << c.id;
}

TEST_F(LoginWordsTest, OnlyTheFormatTextsHoldAPercentSign) {
    const std::vector<int> formats = {353, 1042, 10519, 10520, 10521, 10522, 10523, 10524};
    for (int id : Config::LoginWords.ids()) {
        bool isFormat = std::find(formats.begin(), formats.end(), id) != formats.end();
        EXPECT_EQ(Config::LoginWords[id].find('%') != std::string::npos, isFormat) << id;
    }
    EXPECT_EQ(formatText(Config::LoginWords[1042], {"0x", 2147483652LL, "D"}), "错误码:0x80000004(D前)");
    EXPECT_NE(formatText(Config::LoginWords[353], {12.5, 3}).find("12.50MB"), std::string::npos);
}

TEST_F(LoginWordsTest, NeutralTextsCannotAddForeignIdsOrReplaceShownTexts) {
    std::string problems = Config::loadNeutralTexts(R"({"texts": {"99999": "x", "10043": "y", "abc": "z"}})");
    EXPECT_NE(problems.find("refused id 99999"), std::string::npos);
    EXPECT_NE(problems.find("bad id abc"), std::string::npos);
    EXPECT_EQ(Config::LoginWords[10043], "确   定");
    EXPECT_FALSE(Config::LoginWords.has(99999));
    EXPECT_NE(Config::loadNeutralTexts("not json"), "");
}

TEST(UserDefaultKeyTest, EveryValueEqualsItsName) {
    EXPECT_EQ(Config::UserDefaultKey::all().size(), 22u);
    EXPECT_STREQ(Config::UserDefaultKey::Recent_Id, "Recent_Id");
    EXPECT_STREQ(Config::UserDefaultKey::Option_MusicValue, "Option_MusicValue");
    EXPECT_STREQ(Config::UserDefaultKey::Login_Password, "Login_Password");
    EXPECT_STREQ(Config::UserDefaultKey::InstallType_Key, "InstallType_Key");
}

}  // namespace
