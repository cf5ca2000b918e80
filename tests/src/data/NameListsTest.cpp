#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "src/data/DataList.h"
#include "src/ui/login/CreateNewRoleView/RoleNameCheck.h"
#include "tests/src/TestDir.h"

namespace {

using GameData::DataList;

std::vector<std::string> shipped(const std::string& file, bool dropEmpty = false) {
    std::ifstream in(std::string(LOGIN_SOURCE_DIR) + "/assets/data/" + file);
    std::stringstream text;
    text << in.rdbuf();
    DataList::Parsed p = DataList::parse(text.str(), dropEmpty);
    EXPECT_EQ(p.error, "") << file;
    EXPECT_FALSE(p.list.empty()) << file;
    return p.list;
}

// The shipped lists: every surname and given name make a name the create button sends, and no
// keyword refuses every name.
TEST(NameListsData, EveryDrawableNamePassesTheNameCheck) {
    auto surnames = shipped("userName/familyName.json");
    auto keywords = shipped("KeywordFilter.json", true);
    for (const auto* file : {"KeywordFilter.json", "keywordFilter_gonghui.json"})
        for (const auto& k : shipped(file)) {
            EXPECT_FALSE(k.empty()) << file;
            EXPECT_NE(k.find_first_not_of('.'), std::string::npos) << file << ": " << k;
        }
    for (const auto* file : {"userName/maleName.json", "userName/femaleName.json"}) {
        int free = 0;
        for (const auto& given : shipped(file)) {
            free += !isKeyWord(given, keywords);
            for (const auto& s : surnames) {
                RoleNameVerdict v = checkRoleName(s + given, keywords);
                EXPECT_EQ(v.kind, RoleNameVerdict::Accepted) << s + given << " " << v.word;
            }
        }
        EXPECT_GT(free, 0) << file;
    }
}

// A list file: entries as given, a missing or bad file logged once and empty, empty entries
// left out where the list says so, and a released list read again on the next use.
TEST(NameListsData, AListLoadsOnceAndABadFileGivesAnEmptyList) {
    TestDir dir;
    yr::FileUtils::getInstance().addSearchPath(dir.path.string(), true);
    struct Case {
        const char* content;  // nullptr: no file
        bool dropEmpty;
        std::vector<std::string> list;
        const char* logged;  // part of the one log line, "" for none
    };
    const Case cases[] = {
        {R"({"list": ["甲", "乙", "甲"]})", false, {"甲", "乙", "甲"}, ""},
        {R"({"list": ["甲", "", "乙"]})", true, {"甲", "乙"}, "1 empty entries left out"},
        {R"({"list": ["", "a"]})", false, {"", "a"}, ""},
        {nullptr, false, {}, "cannot read"},
        {"not json", false, {}, "is not a list"},
        {R"({"names": ["甲"]})", false, {}, "no \"list\" array"},
        {R"({"list": ["甲", 3]})", false, {}, "an entry that is not a text"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string name = "list" + std::to_string(++n) + ".json";
        if (c.content) std::ofstream(dir.file(name)) << c.content;
        DataList list(name, c.dropEmpty);
        yr::LogCapture capture;
        EXPECT_EQ(list.require(), c.list) << name;
        EXPECT_EQ(list.require(), c.list) << name;
        EXPECT_TRUE(list.isLoaded());
        EXPECT_EQ(capture.lines().size(), std::string(c.logged).empty() ? 0u : 1u) << name;
        if (*c.logged) {
            EXPECT_TRUE(capture.contains(c.logged)) << capture.joined();
        }
        list.release();
        EXPECT_FALSE(list.isLoaded());
        std::ofstream(dir.file(name)) << R"({"list": ["新"]})";
        EXPECT_EQ(list.require(), std::vector<std::string>{"新"}) << name;
    }
    auto paths = yr::FileUtils::getInstance().getSearchPaths();
    paths.erase(paths.begin());
    yr::FileUtils::getInstance().setSearchPaths(paths);
}

}  // namespace
