// The robot's file model: the settings read at start and the texts written when a run enters
// the game, as tables of file texts in and out.
#include <gtest/gtest.h>

#include "src/object/guaji/LoginGuajiFiles.h"
#include "tests/src/TestDir.h"

namespace {

namespace Files = LoginGuajiFiles;
using ojson = nlohmann::ordered_json;

TEST(LoginGuajiFiles, SettingsGiveTheSwitchTheSlotItsServerAndTheRechargeId) {
    struct Case {
        std::optional<std::string> text;
        bool on;
        int index;
        std::optional<std::string> server;
        // Whether a problem text is expected; the settings are checked in either case, since a bad
        // input still yields usable defaults.
        bool problem;
    };
    const Case cases[] = {
        {std::nullopt, false, 1, std::nullopt, false},
        {"", false, 1, std::nullopt, false},
        {"not json", false, 1, std::nullopt, true},
        {"[1, 2]", false, 1, std::nullopt, true},
        {R"({"on": true, "index": 48})", true, 48, std::nullopt, false},
        {R"({"on": "true", "index": 1})", false, 1, std::nullopt, false},
        {R"({"index": 0})", false, 1, std::nullopt, true},
        {R"({"index": 49})", false, 1, std::nullopt, true},
        {R"({"index": -3})", false, 1, std::nullopt, true},
        {R"({"index": 5.5})", false, 1, std::nullopt, true},
        {R"({"index": "5"})", false, 1, std::nullopt, true},
        {R"({"index": null})", false, 1, std::nullopt, true},
        {R"({"index": 2.0, "all": [{"server": 1}, {"server": 7}]})", false, 2, "7", false},
        // No index: slot 1 and its record's server.
        {R"({"all": [{"server": "s1"}]})", false, 1, "s1", false},
        // Slot 5 of three records: no server (the first of the list then).
        {R"({"index": 5, "all": [{"server": 1}, {}, {}]})", false, 5, std::nullopt, false},
        {R"({"index": 2, "all": [{"server": 1}, null]})", false, 2, std::nullopt, false},
        {R"({"all": {"server": 1}})", false, 1, std::nullopt, true},
        // A whole float too large for a 64-bit id names no server.
        {R"({"all": [{"server": 1e300}]})", false, 1, std::nullopt, false},
        {R"({"all": [{"server": 3.0}]})", false, 1, "3", false},
    };
    for (const auto& c : cases) {
        auto r = Files::readSettings(c.text);
        std::string label = c.text.value_or("(no file)");
        EXPECT_EQ(r.settings.on, c.on) << label;
        EXPECT_EQ(r.settings.index, c.index) << label;
        EXPECT_EQ(r.settings.server, c.server) << label;
        EXPECT_EQ(!r.problem.empty(), c.problem) << label << ": " << r.problem;
    }
    // The recharge id is kept as parsed JSON of whatever shape, here an object, and not turned
    // into text.
    EXPECT_EQ(Files::readSettings(R"({"rechargeId": {"a": 1}})").settings.rechargeId,
              ojson::parse(R"({"a": 1})"));
}

// Builds a run with fixed role and server values, so rows differ only in slot and SDK information.
// The default information holds exactly the members that kRecord expects.
Files::Run run(int slot, std::string sdkInfo =
                             R"({"sdkUserName":"dev-1","deviceId":"d1","ipAddr":"127.0.0.1"})") {
    Files::Run r;
    r.slot = slot;
    r.sdkInfo = std::move(sdkInfo);
    r.roleName = "Hero";
    r.serverName = "One";
    r.serverId = "1";
    return r;
}

// The record a run with the default values leaves in an empty slot. The member order matters,
// because the tests that compare dumped text would fail on a different order.
const char* kRecord =
    R"({"sdkUserName":"dev-1","deviceId":"d1","ipAddr":"127.0.0.1","roleName":"Hero","serverName":"One","serverId":"1"})";

// Checks the settings half of the update. The slot comes from the run and not from the file's
// index, and the new index is that slot plus one. Members already present keep their place and new
// ones go to the end, which is why a file holding only "all" gets "index" after it.
TEST(LoginGuajiFiles, ARunWritesTheNextIndexAndItsRecordAndKeepsEverythingElse) {
    struct Case {
        std::optional<std::string> settings;
        Files::Run run;
        std::optional<std::string> expected;  // nothing: left as it is
    };
    const std::string rec = kRecord;
    const Case cases[] = {
        {std::nullopt, run(1), R"({"index":2,"all":[)" + rec + "]}"},
        {"", run(1), R"({"index":2,"all":[)" + rec + "]}"},
        // Null filling: slot 5 of three records.
        {R"({"index":5,"all":[{"server":1},{},{}]})", run(5),
         R"({"index":6,"all":[{"server":1},{},{},null,)" + rec + "]}"},
        // Unknown members, the record's server and members stay, in their order.
        {R"({"on":true,"x":{"y":[1]},"rechargeId":7,"index":1,"all":[{"server":"2","note":"keep","roleName":"old"}]})",
         run(1),
         R"({"on":true,"x":{"y":[1]},"rechargeId":7,"index":2,"all":[{"server":"2","note":"keep","roleName":"Hero",)"
         R"("sdkUserName":"dev-1","deviceId":"d1","ipAddr":"127.0.0.1","serverName":"One","serverId":"1"}]})"},
        // Only the three SDK members, whatever else the information holds.
        {"{}",
         run(1,
             R"({"sdkUserName":"dev-1","deviceId":"d1","ipAddr":"127.0.0.1","password":"pw","token":"t"})"),
         R"({"index":2,"all":[)" + rec + "]}"},
        // SDK information that does not decode: the account members stay as they were.
        {R"({"all":[{"sdkUserName":"before"}]})", run(1, "garbled"),
         R"({"all":[{"sdkUserName":"before","roleName":"Hero","serverName":"One","serverId":"1"}],"index":2})"},
        // Invalid files are left alone.
        {"not json", run(1), std::nullopt},
        {"[]", run(1), std::nullopt},
        {R"({"all":3})", run(1), std::nullopt},
        {R"({"all":[5]})", run(1), std::nullopt},
    };
    for (const auto& c : cases) {
        std::string label =
            c.settings.value_or("(no file)") + " slot " + std::to_string(c.run.slot);
        auto u = Files::update(c.settings, std::nullopt, c.run);
        // A settings text of the wrong shape yields no new text and at least one problem. The two
        // files are judged apart, so the output text is still produced.
        if (!c.expected) {
            EXPECT_FALSE(u.settings) << label;
            EXPECT_FALSE(u.problems.empty()) << label;
            EXPECT_TRUE(u.output) << label << ": output.txt is written all the same";
            continue;
        }
        ASSERT_TRUE(u.settings) << label;
        // Parsing and dumping both sides drops differences in spacing, but ordered_json keeps the
        // member order, so a moved member still fails.
        EXPECT_EQ(ojson::parse(*u.settings).dump(), ojson::parse(*c.expected).dump()) << label;
        // Searches the raw text as well, so that a secret would be found at any depth, not just in
        // the slot's record.
        EXPECT_EQ(u.settings->find("password"), std::string::npos);
        EXPECT_EQ(u.settings->find("token"), std::string::npos);
    }
}

// Feeds each written text back in as the next run's settings, as three starts in a row would.
// Index 47 is written back as 48, then 48 wraps to 1, and the third run leaves 2.
TEST(LoginGuajiFiles, Slot47IsFollowedBy48ThenBy1) {
    std::string text = R"({"on":true,"index":47})";
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i) {
        int slot = Files::readSettings(text).settings.index;
        slots.push_back(slot);
        auto u = Files::update(text, std::nullopt, run(slot));
        ASSERT_TRUE(u.settings);
        text = *u.settings;
    }
    EXPECT_EQ(slots, (std::vector<int>{47, 48, 1}));
    auto all = ojson::parse(text)["all"];
    ASSERT_EQ(all.size(), 48u);
    // The run in slot 47 pads the list with nulls at positions 0 to 45. Slot 1 later replaces
    // position 0, so nulls remain at 1 to 45 and records stand at 0, 46 and 47.
    for (size_t i = 1; i < 46; ++i) EXPECT_TRUE(all[i].is_null()) << i;
    for (size_t i : {0, 46, 47}) EXPECT_EQ(all[i], ojson::parse(kRecord)) << i;
    EXPECT_EQ(ojson::parse(text)["index"], 2);
}

// Entries in the output text are keyed by the slot as a string. The "index" member is written as 1
// whatever stood there, so 9 becomes 1 even for slot 48, and the other slots' entries stay. A text
// that is no JSON object gives no new output.
TEST(LoginGuajiFiles, OutputHoldsIndexOneAndReplacesOnlyTheSlotsEntry) {
    struct Case {
        std::optional<std::string> output;
        int slot;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {std::nullopt, 1, R"({"index":1,"1":["Hero","One"]})"},
        {R"({"index":1,"1":["A","S"]})", 2, R"({"index":1,"1":["A","S"],"2":["Hero","One"]})"},
        {R"({"index":1,"1":["A","S"],"2":["B","T"]})", 1,
         R"({"index":1,"1":["Hero","One"],"2":["B","T"]})"},
        {R"({"index":9,"7":["C","U"]})", 48, R"({"index":1,"7":["C","U"],"48":["Hero","One"]})"},
        {"[]", 1, std::nullopt},
        {"{bad", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        // The settings text is a valid empty object, so a problem reported here can only come from
        // the output text.
        auto u = Files::update("{}", c.output, run(c.slot));
        std::string label = c.output.value_or("(no file)");
        ASSERT_EQ(u.output.has_value(), c.expected.has_value()) << label;
        if (c.expected)
            EXPECT_EQ(ojson::parse(*u.output).dump(), ojson::parse(*c.expected).dump()) << label;
        else
            EXPECT_FALSE(u.problems.empty()) << label;
    }
}

// The file is read back after a first write and after a shorter second one: "{}" must replace the
// longer text with no tail of it left.
TEST(LoginGuajiFiles, ReplaceFileWritesTheWholeTextOrLeavesTheOldFile) {
    TestDir dir;
    const std::string path = dir.file("myAuto.txt");
    ASSERT_TRUE(Files::replaceFile(path, "{\"index\":2}\n"));
    EXPECT_EQ(Files::readFile(path), std::optional<std::string>("{\"index\":2}\n"));
    ASSERT_TRUE(Files::replaceFile(path, "{}"));
    EXPECT_EQ(Files::readFile(path), std::optional<std::string>("{}"));
    // The name with ".new" added must not remain beside the finished file after a successful
    // write.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    // A folder that does not exist: nothing written, no file made.
    EXPECT_FALSE(Files::replaceFile(dir.file("none/myAuto.txt"), "{}"));
    EXPECT_EQ(Files::readFile(dir.file("none/myAuto.txt")), std::nullopt);
}

}  // namespace
