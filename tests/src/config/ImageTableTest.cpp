/*
 * Holds the image table against the three places that depend on it: the frame names written in the
 * sources, the generated atlas files, and the sprite frame cache at run time. The first two tests
 * need only files: one scans the source tree for quoted names, the other parses the atlases in the
 * build folder. The last one starts with an empty cache and follows how single frames pull in
 * their atlas. A new picture therefore needs its table row and its place in the generated atlas to
 * agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "src/config/ConfigMgr.h"
#include "src/config/FontConfig.h"
#include "src/object/manager/LoginResources.h"
#include "src/ui/UIFactory.h"
#include "tests/src/ui/UITestScene.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be read counts as empty: the scan finds no names in it.
std::string readFile(const fs::path& p) {
    return yr::FileUtils::getInstance().getStringFromFile(p.string()).value_or("");
}

// A frame name as the code writes it: "name.png", no folder.
bool isFrameName(std::string_view s) {
    // The length check also rejects a bare ".png". With the character check, "role_di.png" passes,
    // while "ui/bg.png" fails on its slash.
    if (s.size() <= 4 || s.substr(s.size() - 4) != ".png") return false;
    return std::all_of(s.begin(), s.end() - 4, [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Every frame-name literal (in double or single quotes) in the sources under the folders, with
// the first file that names it.
std::map<std::string, std::string> frameLiterals(const std::vector<fs::path>& roots) {
    static const std::set<std::string> exts = {".cpp", ".h", ".lua", ".json"};
    std::map<std::string, std::string> out;
    for (const auto& root : roots)
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || !exts.count(e.path().extension().string())) continue;
            std::string text = readFile(e.path());
            for (size_t at = text.find_first_of("\"'"); at != std::string::npos;
                 at = text.find_first_of("\"'", at + 1)) {
                // A literal ends at the next quote of the same kind, with no regard to escapes or
                // comments.
                size_t end = text.find(text[at], at + 1);
                if (end == std::string::npos) break;
                std::string_view body(text.data() + at + 1, end - at - 1);
                if (isFrameName(body)) {
                    out.emplace(body, fs::relative(e.path(), LOGIN_SOURCE_DIR).string());
                    // Only a hit skips to its closing quote. After a miss the scan moves on by a
                    // single quote mark, so an apostrophe in a comment does not swallow a real
                    // name that follows it.
                    at = end;
                }
            }
        }
    return out;
}

TEST(ImageTable, EveryFrameNamedInTheSourcesHasItsRow) {
    auto names =
        frameLiterals({fs::path(LOGIN_SOURCE_DIR) / "src", fs::path(LOGIN_SOURCE_DIR) / "assets"});
    // The scan reaches the views, dialogs, tips and the generator.
    for (const char* known : {"login_loading.png", "directtips.png", "countDownBg.png",
                              "role_di.png", "login_mall_goodsframe.png", "bagBatch_iocnLock.png"})
        EXPECT_TRUE(names.count(known)) << known;
    for (const auto& [name, file] : names)
        EXPECT_TRUE(Config::UIImage.count(name)) << name << " in " << file;
}

TEST(ImageTable, TheGeneratedAtlasesHoldExactlyTheFramesOfTheirRows) {
    std::map<std::string, std::set<std::string>> rows;
    // Turns the table round, from frame to atlas into atlas to set of frames.
    for (const auto& [frame, plist] : Config::UIImage) rows[plist].insert(frame);
    // Looking up an atlas with no rows adds an empty set for it, so the loop below still examines
    // its file.
    for (const auto& plist : LoginResources::plistTable())
        EXPECT_FALSE(rows[plist].empty()) << plist << " holds no frame";
    const fs::path assets = fs::path(LOGIN_BINARY_DIR) / "assets";
    for (const auto& [plist, frames] : rows) {
        SCOPED_TRACE(plist);
        auto parsed = yr::parseAtlasDescription(readFile(assets / plist));
        ASSERT_TRUE(parsed.atlas) << parsed.error;
        std::set<std::string> written;
        for (const auto& f : parsed.atlas->frames) written.insert(f.name);
        // Comparing whole sets finds both a listed frame missing from the atlas and a frame in the
        // atlas that has no row.
        EXPECT_EQ(written, frames);
        // The texture name is taken as relative to the folder of the plist.
        EXPECT_TRUE(fs::exists((assets / plist).parent_path() / parsed.atlas->texture));
    }
}

class ImageTableLoading : public UITestScene {
  protected:
    void SetUp() override {
        // The cache is shared by all tests, so it is emptied before the scene is built. The test
        // then sees only what the scene itself has loaded.
        yr::SpriteFrameCache::getInstance().removeSpriteFrames();
        UITestScene::SetUp();
    }
    void TearDown() override {
        yr::SpriteFrameCache::getInstance().removeSpriteFrames();
        UITestScene::TearDown();
    }
};

TEST_F(ImageTableLoading, AListedFrameLoadsItsAtlasOnFirstUseAndNothingElseAddsOne) {
    auto& frames = yr::SpriteFrameCache::getInstance();
    for (const auto& plist : LoginResources::plistTable())
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(plist))
            << plist << " loaded by the UI manager";
    // An empty cache at this point shows that building the scene loads no frames in advance.
    EXPECT_EQ(frames.count(), 0u);

    // Through a widget creator: the frame and the rest of its atlas.
    EXPECT_TRUE(createSpriteWithFrameName("directtips.png"));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("loginUi/login_common_4444.plist"));
    // This frame was never asked for. It is there because the whole atlas came in with
    // directtips.png, while the atlas in the next check stays unloaded.
    EXPECT_TRUE(frames.getSpriteFrameByName("login_btn_add.png"));
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("loginUi/login_common_bg1.plist"));

    // Through RES, with no "can't find" line for the login's frames.
    yr::LogCapture log;
    EXPECT_EQ(RES(yr::Value("login_loading.png")), "login_loading.png");
    EXPECT_TRUE(frames.getSpriteFrameByName("login_loadSence_font.png"));
    // Asking for each listed frame once must bring in every atlas of the login's list, with no
    // error line in the log.
    for (const auto& [frame, plist] : Config::UIImage) RES(yr::Value(frame));
    for (const auto& plist : LoginResources::plistTable())
        EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(plist)) << plist;
    EXPECT_FALSE(log.contains("can't find image plist"));
    EXPECT_FALSE(log.contains("[ERROR]"));
}

}  // namespace
