/*
 * Holds the login's texts by id and fills the gaps from JSON. loginWordIds() sets which ids may
 * have a text, and loadNeutralTexts() checks each JSON entry against it before adding the row.
 * Rows written here win over the JSON, because TextTable::add leaves an existing row alone. Until
 * the neutral texts are loaded, ids without a row here read as "".
 */
#include "src/config/LoginWords.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Config {

// The texts the login shows, as they appear on screen. The other ids of the table get neutral
// texts of ours from assets/texts/login_words_neutral.json (loadNeutralTexts).
TextTable LoginWords = {
    {104, "请输入账号和密码"},
    {310, "昵称太短，昵称取2-4中文字符，4-8英文字符，区分大小写"},
    {311, "昵称太长，昵称取2-4中文字符，4-8英文字符，区分大小写"},
    {313, "已经创建角色"},
    {314, "请选择职业"},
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
    {327, "请输入\"OK\"来确认"},
    // Ours.
    {kWordServerSilent, "服务器没有响应，请稍后重试"},
    {kWordServerMaintenance, "服务器维护中，请稍后再试"},
    {kWordUpdateNotInstalled, "更新无法安装，请稍后重试"},
    {kWordUpdatePackageDamaged, "更新的资源包已损坏，请稍后重试"},
    {kWordUpdateNotApplied, "更新无法应用，请稍后重试"},
    {kWordUpdateNoProgress, "更新未完成，请稍后重试"},
    {kWordSdkLoginFailed, "登录失败，是否重试？"},
};

// The list is built once, on the first call, and shared by reference afterwards.
const std::vector<int>& loginWordIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        // Both ends of a run are included, so {8500, 8505} gives six ids, and 343 is left out
        // between two runs. The runs must stay in rising order, since the result is promised
        // ascending.
        const std::pair<int, int> runs[] = {
            {101, 109},     {200, 200},     {300, 342},     {344, 361},     {1030, 1040},
            {1042, 1044},   {8500, 8505},   {10043, 10043}, {10045, 10046}, {10128, 10130},
            {10515, 10529}, {14000, 14014}, {15001, 15011}, {16000, 16000}, {17000, 17000},
            {18000, 18005}, {19000, 19002}, {20001, 20002}, {20100, 20100},
        };
        for (auto [from, to] : runs)
            for (int id = from; id <= to; ++id) out.push_back(id);
        // Our own ids start at 90001, above the last run's 20100, so adding them at the end keeps
        // the order.
        for (int id : ownWordIds()) out.push_back(id);
        return out;
    }();
    return ids;
}

// An id of ours has to be listed here too, or loginWordIds() lacks it and the loader refuses a
// text for it.
const std::vector<int>& ownWordIds() {
    static const std::vector<int> ids = {kWordServerSilent,         kWordServerMaintenance,
                                         kWordUpdateNotInstalled,   kWordUpdatePackageDamaged,
                                         kWordUpdateNotApplied,     kWordUpdateNoProgress,
                                         kWordSdkLoginFailed};
    return ids;
}

std::string loadNeutralTexts(std::string_view json) {
    // The last argument turns parse exceptions off; malformed JSON gives a discarded value, which
    // the next test catches before any row is added.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("texts") ||
        !doc["texts"].is_object())
        return "neutral texts: not a JSON object with \"texts\"";
    const auto& ids = loginWordIds();
    std::string problems;
    for (const auto& [key, value] : doc["texts"].items()) {
        int id = 0;
        try {
            size_t used = 0;
            id = std::stoi(key, &used);
            // stoi stops at the first character that is no digit: "12ab" gives 12 with used = 2,
            // and the key's size of 4 exposes it. Keys without a number or out of int range throw
            // by themselves and land in the same catch.
            if (used != key.size()) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            // A bad entry is noted and skipped, so the rest of the file still loads.
            problems += " bad id " + key + ";";
            continue;
        }
        if (!value.is_string() || std::find(ids.begin(), ids.end(), id) == ids.end()) {
            problems += " refused id " + key + ";";
            continue;
        }
        // An id that already has a text keeps it without a note, so loading the same file twice
        // changes nothing.
        LoginWords.add(id, value.get<std::string>());
    }
    // Checked after all entries, so one fault can show twice: a number as the value of "101" is
    // reported as refused and again as an id without text.
    for (int id : ids)
        if (!LoginWords.has(id)) problems += " no text for " + std::to_string(id) + ";";
    if (!problems.empty()) yr::log("neutral texts:" + problems);
    return problems;
}

}  // namespace Config
