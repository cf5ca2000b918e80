/*
 * Pins the login's text table and the user default keys to fixed expected values. The neutral
 * texts are read from the assets once, before the first test of the fixture, into the single
 * Config::LoginWords table that the fixture's tests share. Those tests check its id set, the exact
 * text of the shown entries, which entries hold a percent sign, and what a bad load leaves
 * unchanged. The table is not reset between tests, so a load that altered it would also affect the
 * tests that run after it. The key test needs no loaded texts and so stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "src/config/LoginWords.h"
#include "src/config/UserDefaultKey.h"
#include "src/utils/TextFormat.h"

namespace {

// A file that cannot be opened gives an empty string here and no failure of its own; the caller's
// check on the load result has to catch it.
std::string readAsset(const std::string& rel) {
    std::ifstream in(std::string(LOGIN_SOURCE_DIR) + "/assets/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LoginWordsTest : public ::testing::Test {
protected:
    // Runs once for the suite. The loader reports problems as text, so an empty result means that
    // the whole file was taken.
    static void SetUpTestSuite() {
        ASSERT_EQ(Config::loadNeutralTexts(readAsset("texts/login_words_neutral.json")), "");
    }
};

TEST_F(LoginWordsTest, IdSetIsExactlyTheTablesList) {
    EXPECT_EQ(Config::LoginWords.ids(), Config::loginWordIds());
    // The login's 152 ids, then texts of ours above every id of the game's.
    EXPECT_EQ(Config::LoginWords.size(), 152u + Config::ownWordIds().size());
    for (int id : Config::ownWordIds()) EXPECT_GT(id, 90000) << id;
    // Ids that must stay absent. Some sit right between shown ones, such as 343 between 342 and
    // 344, or 10044 between 10043 and 10045, so filling up a run by mistake fails here.
    for (int id : {1047, 1048, 1049, 1050, 1052, 1053, 1054, 1055, 1058, 8011, 8013, 13409, 343, 10044})
        EXPECT_FALSE(Config::LoginWords.get(id)) << id;
    // Indexing an absent id gives an empty text, while get() on the same id tests false.
    EXPECT_EQ(Config::LoginWords[8011], "");
}

TEST_F(LoginWordsTest, ShownTextsByteForByte) {
    // Every text the login shows, as shown.
    struct Case {
        int id;
        const char* text;
    };
    // The texts mix full-width and ASCII punctuation and hold inner spaces, as in 10043 and 10045.
    // They are compared exactly, so tidying either side breaks the match.
    const Case cases[] = {
        {104, "请输入账号和密码"},
        {310, "昵称太短，昵称取2-4中文字符，4-8英文字符，区分大小写"},
        {311, "昵称太长，昵称取2-4中文字符，4-8英文字符，区分大小写"},
        {313, "已经创建角色"},
        {314, "请选择职业"},
        {327, "请输入\"OK\"来确认"},
        {329, "您输入的内容包含非法字符，请重新输入"},
        {330, "您与服务器的连接已断开"},
        {332, "版本："},
        {333, "资源版本："},
        {334, "正在获取服务器列表..."},
        {337, "桥接认证出错"},
        {339, "获取服务器列表失败，是否重试？"},
        {340, "重试"},
        {341, "网络不给力, 获取更新数据出错, 请稍后再试"},
        {342, "更新列表解析失败"},
        {344, "退出"},
        {345, "游戏初始化中,请稍后..."},
        {347, "昵称为空"},
        {348, "无法连接服务器"},
        {349, "名字包含非法字符, 请重新输入"},
        {350, "连接服务器超时, 是否重试"},
        {352, "服务器认证出错, 点击确定后自动重新登录"},
        {353, "您的手机空间不足, 游戏初始化需要其他的%.2fMB空间, 请注意清理手机内存。"},
        {354, "您的手机空间不足,请注意清理手机内存。"},
        {355, "点击确定将退出游戏。"},
        {356, "点击确定将返回选择服务器界面"},
        {358, "无法解析服务器数据, 是否重试?"},
        {359, "暂无登录记录"},
        {1042, "错误码:%s%x(%s前)"},
        {1043, "联系我们"},
        {1044, "正在登录中,请稍后..."},
        {8500, "区"},
        {8501, "维护"},
        {8502, "良好"},
        {8503, "火爆"},
        {8504, "推荐服务器"},
        {10043, "确   定"},
        {10045, "取   消"},
        {10517, "我的问题"},
        {10519, "项目版本:%s"},
        {10520, "服务器:%s"},
        {10521, "角色名：%s"},
        {10522, "手机品牌:%s"},
        {10523, "型号:%s"},
        {10524, "系统版本：%s"},
        {10525, "请输入你的问题:"},
        {14000, "当前网络不是wifi是否继续下载"},
        {14001, "下载文件出错是否需要重新下载"},
        {14002, "多次下载错误，请换一个网络良好的环境下载"},
        {14010, "现在不是Wifi网络是否继续升级"},
        {14011, "当前进度："},
        {14014, "努力为你更新中..."},
        {15002, "公告标题："},
        {15003, "公告名："},
        {15004, "公告内容："},
        {15005, "服务器维护公告"},
        {20001, "推荐服务器"},
        {20002, "点击换区"},
    };
    for (const auto& c : cases) EXPECT_EQ(Config::LoginWords[c.id], c.text) << c.id;
}

TEST_F(LoginWordsTest, OnlyTheFormatTextsHoldAPercentSign) {
    const std::vector<int> formats = {353, 1042, 10519, 10520, 10521, 10522, 10523, 10524};
    for (int id : Config::LoginWords.ids()) {
        // Compared in both directions: a listed id must hold a percent sign, and an id outside the
        // list must not, so a new format text has to be added to the list as well.
        bool isFormat = std::find(formats.begin(), formats.end(), id) != formats.end();
        EXPECT_EQ(Config::LoginWords[id].find('%') != std::string::npos, isFormat) << id;
    }
    // 2147483652 is 0x80000004, which is above the 32-bit int range, hence the LL. The %x writes
    // the digits only; the 0x comes from the first argument.
    EXPECT_EQ(formatText(Config::LoginWords[1042], {"0x", 2147483652LL, "D"}), "错误码:0x80000004(D前)");
    // The text has one placeholder, %.2f, so 12.5 becomes 12.50 and the second argument, 3, has no
    // place to go.
    EXPECT_NE(formatText(Config::LoginWords[353], {12.5, 3}).find("12.50MB"), std::string::npos);
}

TEST_F(LoginWordsTest, NeutralTextsCannotAddForeignIdsOrReplaceShownTexts) {
    // One load with three kinds of bad entry: a number outside the id set, the id of a text the
    // login shows, and a key that is no number. The first two checks show that one problem does
    // not hide the next in the report.
    std::string problems = Config::loadNeutralTexts(R"({"texts": {"99999": "x", "10043": "y", "abc": "z"}})");
    EXPECT_NE(problems.find("refused id 99999"), std::string::npos);
    EXPECT_NE(problems.find("bad id abc"), std::string::npos);
    EXPECT_EQ(Config::LoginWords[10043], "确   定");
    EXPECT_FALSE(Config::LoginWords.has(99999));
    // Input that is not JSON is reported through the returned text as well, not by an exception.
    EXPECT_NE(Config::loadNeutralTexts("not json"), "");
}

TEST(UserDefaultKeyTest, EveryValueEqualsItsName) {
    // The 22 keys in table order: each field and the text stored under it.
    struct Case {
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {Config::UserDefaultKey::Login_UserName, "Login_UserName"},
        {Config::UserDefaultKey::Login_Password, "Login_Password"},
        {Config::UserDefaultKey::Server_LastTimeServerIp, "Server_LastTimeServerIp"},
        {Config::UserDefaultKey::Server_LastTimeServerPort, "Server_LastTimeServerPort"},
        {Config::UserDefaultKey::Recent_Server, "Recent_Server"},
        {Config::UserDefaultKey::Recent_Id, "Recent_Id"},
        {Config::UserDefaultKey::Option_MusicValue, "Option_MusicValue"},
        {Config::UserDefaultKey::Option_VoiceValue, "Option_VoiceValue"},
        {Config::UserDefaultKey::Option_MusicOff, "Option_MusicOff"},
        {Config::UserDefaultKey::Option_VoiceOff, "Option_VoiceOff"},
        {Config::UserDefaultKey::Option_InitFlag, "Option_InitFlag"},
        {Config::UserDefaultKey::Option_IsShowOtherPlayer, "Option_IsShowOtherPlayer"},
        {Config::UserDefaultKey::Option_IsShowEffect, "Option_IsShowEffect"},
        {Config::UserDefaultKey::Option_IsShowPlayerName, "Option_IsShowPlayerName"},
        {Config::UserDefaultKey::Option_IsShowPlayerWing, "Option_IsShowPlayerWing"},
        {Config::UserDefaultKey::Option_autoMoveToCity, "Option_autoMoveToCity"},
        {Config::UserDefaultKey::Handup_MP_AutoAdd, "Handup_MP_AutoAdd"},
        {Config::UserDefaultKey::Handup_HP_AutoAdd, "Handup_HP_AutoAdd"},
        {Config::UserDefaultKey::Handup_SkillList, "Handup_SkillList"},
        {Config::UserDefaultKey::Handup_ConfigInited, "Handup_ConfigInited"},
        {Config::UserDefaultKey::Cur_Version_Key, "Cur_Version_Key"},
        {Config::UserDefaultKey::InstallType_Key, "InstallType_Key"},
    };
    // Collected in the order of the cases, so the last check covers the order and number of the
    // keys in all(), not just their presence.
    std::vector<std::string> inOrder;
    for (const auto& c : cases) {
        // Compares the characters; a plain comparison of two const char* would compare addresses.
        EXPECT_STREQ(c.field, c.text);
        inOrder.emplace_back(c.text);
    }
    EXPECT_EQ(Config::UserDefaultKey::all(), inOrder);
}

}  // namespace
