/*
 * Checks the lookups that turn short names from the configuration into frames, sizes, colours,
 * fonts and paths. Atlas loading is replaced by a recorder, so the tests can tell which atlas a
 * name asks for without loading one. Failures show in three ways, depending on the lookup: a
 * GameError with a fixed text, an empty optional, or a log line with the name passed through.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Log.h"
#include "src/common/GameError.h"
#include "src/config/ConfigMgr.h"

namespace {

// Returns the text of the GameError that fn throws, or an empty string if it throws nothing. Other
// exception types pass through and fail the test.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const GameError& e) {
        return e.what();
    }
    return "";
}

class ConfigMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder refers to this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        ConfigMgr::setAtlasLoader([this](const std::string& plist) { loaded.push_back(plist); });
    }
    void TearDown() override { ConfigMgr::setAtlasLoader(nullptr); }
    std::vector<std::string> loaded;
};

TEST_F(ConfigMgrTest, ResLoadsTheAtlasOfListedFramesAndLogsOthers) {
    yr::LogCapture log;
    EXPECT_EQ(RES("anjinse1.png"), "anjinse1.png");
    EXPECT_EQ(RES("anjinse1.png"), "anjinse1.png");
    // Two calls give two entries: RES asks the loader each time and leaves it to the loader to
    // skip an atlas it already has.
    EXPECT_EQ(loaded, (std::vector<std::string>(2, "Animation/Quality/anjinse.plist")));
    EXPECT_FALSE(log.contains("can't find"));
    EXPECT_EQ(RES("login_loading.png"), "login_loading.png");
    EXPECT_EQ(loaded.back(), "loginUi/ui_login/ui_login_server.plist");
    EXPECT_FALSE(log.contains("can't find"));
    EXPECT_EQ(RES("no_such_frame.png"), "no_such_frame.png");
    EXPECT_EQ(log.lines().back(), "can't find image plist : no_such_frame.png ");
    EXPECT_EQ(errorOf([] { RES(3); }), "error. RES(res): res must be string");
}

TEST_F(ConfigMgrTest, SizesColoursAndFonts) {
    EXPECT_EQ(FSIZE("Size2"), 18);
    EXPECT_EQ(FSIZE("Size3"), 18);
    EXPECT_EQ(FSIZE("Size8"), 12);
    EXPECT_EQ(errorOf([] { FSIZE("Size9"); }), "error. getFontSizeByName(name): did not find the size");
    EXPECT_EQ(FCOLOR("ColorWhite1"), (yr::Color3B{255, 255, 255}));
    EXPECT_EQ(FCOLOR("ColorRed1"), (yr::Color3B{225, 0, 0}));
    EXPECT_EQ(FCOLOR("ColorYellow5"), (yr::Color3B{255, 168, 0}));
    EXPECT_EQ(Config::FontColor.at("ColorYellow5"), "ffa800");
    EXPECT_EQ(Config::FontColorRows.size(), 65u);
    const char* colourError =
        "error. getFontColorByName(name): did not find the rgb or string.len(rgb) ~= 6)";
    EXPECT_EQ(errorOf([] { FCOLOR("NoSuchColour"); }), colourError);
    // Each listed colour must parse, so a row with a bad hex value is reported here by its name.
    for (const auto& [name, hex] : Config::FontColorRows) EXPECT_NO_THROW(FCOLOR(name)) << name;
    // Exactly six hex digits are accepted. These have five digits, seven digits, a letter beyond
    // f, a 0x prefix, a space inside, and no digits at all.
    for (const char* bad : {"fffff", "fffffff", "fffffg", "0x0000", "ff ff0", ""})
        EXPECT_FALSE(parseHexColor(bad)) << bad;
    EXPECT_EQ(parseHexColor("A0b1C2"), (yr::Color3B{0xa0, 0xb1, 0xc2}));
    EXPECT_EQ(ART_TEXT("Price"), "font/arttext/Price.fnt");
    EXPECT_EQ(errorOf([] { ART_TEXT("Nope"); }), "error. getTextStylePathByName(name): did not find the path");
}

TEST_F(ConfigMgrTest, DigitAtlases) {
    const auto& fight = Config::AtlasImg.at("FightNumber");
    EXPECT_EQ(ATLIMG_NAME(&fight), "font/arttext/FightNumber.png");
    EXPECT_EQ(ATLIMG_SIZE(&fight), (Config::AtlasSize{11, 29}));
    EXPECT_EQ(ATLIMG_SIZE(&Config::AtlasImg.at("TimeNumber")), (Config::AtlasSize{30, 40}));
    EXPECT_EQ(ATLIMG_SIZE(nullptr), (Config::AtlasSize{14, 14}));
    // A record without a size gets the same 14 by 14 as no record at all. The name has no such
    // fallback and raises an error for null.
    Config::AtlasRecord noSize{std::string("x.png"), std::nullopt};
    EXPECT_EQ(ATLIMG_SIZE(&noSize), (Config::AtlasSize{14, 14}));
    EXPECT_EQ(errorOf([] { ATLIMG_NAME(nullptr); }), "error. getTextStylePathByName(name): did not find the path");
}

TEST_F(ConfigMgrTest, IconAndPicturePaths) {
    struct Case { yr::Value in; std::optional<std::string> icon, uiImg; };
    const std::optional<std::string> none;
    // ICON leaves a value that starts with "icon/" as it is, even without an extension. Otherwise
    // it adds the folder, and ".pvr" unless that is there, so "bg.png" becomes "icon/bg.png.pvr".
    // UI_IMG checks folder and ".png" separately, so "ui/ui_img/bg.png" stays unchanged. The word
    // "icon" without a slash counts as a plain name. Nil, absolute paths and paths with ".." give
    // no result.
    const Case cases[] = {
        {"equip_16_3000", "icon/equip_16_3000.pvr", "ui/ui_img/equip_16_3000.png"},
        {"a.pvr", "icon/a.pvr", "ui/ui_img/a.pvr.png"},
        {"icon/a.pvr", "icon/a.pvr", "ui/ui_img/icon/a.pvr.png"},
        {"icon/abc", "icon/abc", "ui/ui_img/icon/abc.png"},
        {3000, "icon/3000.pvr", "ui/ui_img/3000.png"},
        {"icon", "icon/icon.pvr", "ui/ui_img/icon.png"},
        {"bg.png", "icon/bg.png.pvr", "ui/ui_img/bg.png"},
        {"ui/ui_img/bg.png", "icon/ui/ui_img/bg.png.pvr", "ui/ui_img/bg.png"},
        {yr::Value(), none, none},
        {"../secret", none, none},
        {"a/../../b", none, none},
        {"/etc/passwd", none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ICON(c.in), c.icon) << c.in.toString();
        EXPECT_EQ(UI_IMG(c.in), c.uiImg) << c.in.toString();
    }
}

TEST_F(ConfigMgrTest, ModelAddsTheExtensionAndLoadsItsAtlas) {
    yr::LogCapture log;
    // A number is turned into text and gets the extension. A model in no atlas is a normal case
    // here, so unlike RES it logs no "can't find" line.
    auto m = MODEL(1000);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "1000.png");
    EXPECT_FALSE(m->atlas);
    EXPECT_FALSE(log.contains("can't find"));
    auto listed = MODEL("dice2");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->name, "dice2.png");
    EXPECT_EQ(listed->atlas, "Animation/dice/Animation_dice.plist");
    // Only dice2 is listed, so the earlier call for 1000 must not have asked for an atlas.
    EXPECT_EQ(loaded, std::vector<std::string>{"Animation/dice/Animation_dice.plist"});
    EXPECT_EQ(MODEL("x.png")->name, "x.png");
    EXPECT_FALSE(MODEL(yr::Value()));
    EXPECT_FALSE(MODEL("../x"));
    EXPECT_TRUE(log.contains("MODEL: refused path ../x"));
}

}  // namespace
