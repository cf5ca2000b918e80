/*
 * Drives the role creation screen through its event, its head, random and create buttons, and
 * checks the name it draws, what it refuses and what it paints. The fixture writes the name and
 * keyword lists as JSON files into its own directory and drops the loaded copies, so the next draw
 * reads the test's entries. Names come from scripted numbers, which a test must queue before the
 * event or tap that uses them. A test that changes the lists does so before it shows the screen or
 * calls setHeroName again.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <set>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRRichLabel.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ShaderCache.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/config/LoginWords.h"
#include "src/data/KeywordFilter.h"
#include "src/data/userName/UserNameData.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginResources.h"
#include "src/object/tips/SystemTips.h"
#include "src/ui/LoadingSence.h"
#include "src/ui/login/CreateNewRoleView/CreateNewRoleView.h"
#include "src/utils/RandomSource.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/TestDir.h"
#include "tests/src/ui/UITestScene.h"

namespace {

using Config::word;

// The creation screen in the real login world, shown by its event, with name lists of the
// test's own and scripted random draws (each draw takes the next number; 1 when none is left).
class CreateNewRoleViewTest : public UITestScene {
  protected:
    // The base SetUp must run first, because it makes the event system and the UI manager. The
    // search path, the lists and the random source are in place before the world is made, so
    // nothing in it can draw from other lists or real random numbers.
    void SetUp() override {
        UITestScene::SetUp();
        GameEvent::reset();
        GameConfigData data;
        data.platform = "win32";
        YRGameConfig::getInstance()->setData(data);
        setHttpToolGetter([] { return nullptr; });
        // TearDown erases the first search path, so this directory has to sit in front. In front,
        // its lists are also found before files of the same name elsewhere.
        yr::FileUtils::getInstance().addSearchPath(dir.path.string(), true);
        lists({"林", "江"}, {"文川", "志远"}, {"雨晴", "婉柔"}, {"管理"});
        // Each number is checked against the range asked for, so a script that doesn't fit the
        // lists fails the test at the draw. With the queue empty, 1 picks the first entry.
        RandomSource::set([this](int lo, int hi) {
            ++draws;
            int v = draws_.empty() ? 1 : draws_.front();
            if (!draws_.empty()) draws_.pop_front();
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
            return v;
        });
        LoginWorld::New();
    }
    // The world goes first, while the random source and the lists are still there. The source must
    // be unset because its lambda holds this fixture's pointer, which dies after the test.
    void TearDown() override {
        LoginWorld::destroy();
        RandomSource::set(nullptr);
        releaseLists();
        auto paths = yr::FileUtils::getInstance().getSearchPaths();
        // Takes out the directory that SetUp put in front; a test that left another path before it
        // would make this erase the wrong one.
        paths.erase(paths.begin());
        yr::FileUtils::getInstance().setSearchPaths(paths);
        setHttpToolGetter(nullptr);
        YRGameConfig::getInstance()->setData({});
        UITestScene::TearDown();
    }
    // Drops the loaded name and keyword lists, so that neither the next lists() call nor the next
    // test sees old entries.
    static void releaseLists() {
        LoginManager::removeUserNameInfo();
        GameData::Keyword().release();
    }
    // Entries go in unescaped, so a quote or backslash in one would break the JSON. {"林", "江"}
    // becomes {"list": ["林","江"]}, and no entries give {"list": []}.
    void write(const std::string& name, const std::vector<std::string>& entries) {
        std::filesystem::create_directories(dir.path / "data" / "userName");
        std::string json = "{\"list\": [";
        for (size_t i = 0; i < entries.size(); ++i) json += (i ? ",\"" : "\"") + entries[i] + "\"";
        std::ofstream(dir.file("data/" + name)) << json + "]}";
    }
    // Writes all four files and then releases what was loaded; without the release a list already
    // in memory would hide the new file.
    void lists(const std::vector<std::string>& family, const std::vector<std::string>& male,
               const std::vector<std::string>& female, const std::vector<std::string>& keywords) {
        write("userName/familyName.json", family);
        write("userName/maleName.json", male);
        write("userName/femaleName.json", female);
        write("KeywordFilter.json", keywords);
        releaseLists();
    }
    // Gives null when the event brought up no view of that name or type, which is why a test
    // asserts the result before using it.
    CreateNewRoleView::Ptr show() {
        GlobalEventSystem->Fire(GameEvent::EVENT_CREATE_ROLE_UI);
        return std::dynamic_pointer_cast<CreateNewRoleView>(ui->getViewByName("CreateNewRoleView"));
    }
    std::string field(const CreateNewRoleView::Ptr& v) { return v->pRoleNameEdit->getText(); }
    // Grey is told by the shader program: the sprite must use the very program object the cache
    // holds for the grey shader.
    bool grey(const yr::Sprite::Ptr& s) {
        return s->getShaderProgram() ==
               yr::ShaderCache::getInstance().getProgram(yr::kShaderPositionTextureGray);
    }
    // A tip is either a rich label itself or a node whose first child is one. The segments are
    // joined, so a text split by colour or style compares as one string.
    std::vector<std::string> tips() {
        std::vector<std::string> out;
        for (const auto& t : ui->getSystemTips()->getTips()) {
            auto* l = dynamic_cast<yr::YRRichLabel*>(t.get());
            if (!l) l = dynamic_cast<yr::YRRichLabel*>(t->getChildren().at(0).get());
            std::string text;
            for (const auto& s : l->segments()) text += s.text;
            out.push_back(text);
        }
        return out;
    }
    // The cover object may exist while hidden, so it counts as up only when its root node hangs
    // under a parent.
    bool coverUp() {
        auto* c = ui->getLoadingSence();
        return c && c->getRootNode() && c->getRootNode()->getParent();
    }

    TestDir dir;
    // Numbers still to be handed out, front first.
    std::deque<int> draws_;
    // Counts every draw, also those answered with 1 after the queue ran out.
    int draws = 0;
};

TEST_F(CreateNewRoleViewTest, AFreshScreenShowsTheMaleWarriorAndAMaleNameNoKeywordMatches) {
    lists({"管", "林"}, {"理员", "文川"}, {"雨晴"}, {"管理"});
    // Draws go in pairs, family name first: 1, 1 joins 管 and 理员, and 2, 2 joins 林 and 文川.
    draws_ = {1, 1, 2, 2};  // 管理员 holds a keyword: drawn again
    auto v = show();
    ASSERT_TRUE(v);
    EXPECT_TRUE(screens::named("createRoleBtn"));
    EXPECT_EQ(v->CilckProfessionGender, 1);
    EXPECT_EQ(field(v), "林文川");
    EXPECT_EQ(v->randomName, "林文川");
    // Rows count from 1 but the arrays from 0, so row 1 is index 0, the only one left in colour.
    for (int i = 0; i < CreateNewRoleView::kRows; ++i) {
        EXPECT_EQ(grey(v->ProfessionGenderBtn[size_t(i)]), i != 0) << i;
        EXPECT_EQ(grey(v->ProfessionGenderBtnBg[size_t(i)]), i != 0) << i;
    }
    EXPECT_EQ(v->randomBtn->getTag(), eButtonCreateRoleRandomTag);
}

// Heads tapped in turn: a gender change redraws an unedited name (and tests it against the
// keywords); the same gender, or a name the player typed, keeps the field.
TEST_F(CreateNewRoleViewTest, TappedHeadsSelectTheirRowAndAGenderChangeRedrawsTheName) {
    // 管 and 理 are harmless alone and make the keyword 管理 together, so the female draw 2, 1 has to
    // be refused.
    lists({"林", "管"}, {"文川", "志远"}, {"理", "雨晴", "婉柔"}, {"管理"});
    auto v = show();
    ASSERT_EQ(field(v), "林文川");
    struct Step {
        int head;
        const char* typed;       // nullptr: leave the field
        std::vector<int> draws;  // the draws the step makes
        std::string field;
    };
    // Odd heads are male and even ones female. The steps share one view, so each starts from the
    // gender and name the step before left: the last one goes from female to male and would
    // redraw, had the name not been typed.
    const Step steps[] = {
        {3, nullptr, {}, "林文川"},            // male to male
        {2, nullptr, {2, 1, 1, 2}, "林雨晴"},  // female: 管理 refused, redrawn
        {4, nullptr, {}, "林雨晴"},            // female to female
        {5, nullptr, {1, 2}, "林志远"},        // male again
        {6, "自己取名", {}, "自己取名"},       // typed names stay
        {1, nullptr, {}, "自己取名"},
    };
    for (const auto& s : steps) {
        if (s.typed) v->pRoleNameEdit->setText(s.typed);
        draws_.assign(s.draws.begin(), s.draws.end());
        // Opening the screen and earlier steps also drew, so the count restarts to cover this tap
        // alone.
        draws = 0;
        ASSERT_TRUE(screens::tap("roleHead" + std::to_string(s.head)));
        advance(0.1);
        EXPECT_EQ(v->CilckProfessionGender, s.head);
        EXPECT_EQ(draws, int(s.draws.size())) << s.head;
        EXPECT_EQ(field(v), s.field) << s.head;
        for (int i = 1; i <= CreateNewRoleView::kRows; ++i)
            EXPECT_EQ(grey(v->ProfessionGenderBtn[size_t(i - 1)]), i != s.head);
        EXPECT_FLOAT_EQ(v->ProfessionGenderBtn[size_t(s.head - 1)]->getScaleX(), 1);
    }
}

TEST_F(CreateNewRoleViewTest, RedrawsStopAt64AndLeaveTheFieldEmptyWithOneLogLine) {
    lists({"管"}, {"理员"}, {"理员"}, {"管理"});
    yr::LogCapture capture;
    auto v = show();
    // Each try takes two numbers, a family and a given name, so 64 refused tries make 128 draws.
    EXPECT_EQ(draws, 2 * CreateNewRoleView::kMaxNameDraws);
    EXPECT_EQ(field(v), "");
    EXPECT_EQ(v->randomName, "");
    EXPECT_EQ(v->setHeroName(), "");
    size_t logged = 0;
    for (const auto& l : capture.lines())
        logged += l.find("all hold a keyword") != std::string::npos;
    // The capture spans both failed runs, the one on showing the screen and the direct setHeroName
    // call, and expects one line for the two together.
    EXPECT_EQ(logged, 1u);
    // An empty list gives its part as "".
    lists({}, {"文川"}, {"雨晴"}, {});
    // The same view picks up the new files because lists() released the old ones, and an empty
    // keyword list refuses nothing.
    EXPECT_EQ(v->setHeroName(), "文川");
}

TEST_F(CreateNewRoleViewTest, ATakenNameAndTheRandomButtonDrawANewName) {
    auto v = show();
    ASSERT_EQ(field(v), "林文川");
    // 2, 2 gives 江 and 志远; the event replaces the name in the field without a tap.
    draws_ = {2, 2};
    GlobalEventSystem->Fire(GameEvent::EventUpdateHeroName);
    EXPECT_EQ(field(v), "江志远");
    draws_ = {1, 2};
    ASSERT_TRUE(screens::tap("randomNameBtn"));
    EXPECT_EQ(field(v), "林志远");
}

// (The field itself drops NUL bytes and invalid UTF-8; the name check's own table covers them.)
TEST_F(CreateNewRoleViewTest, TheCreateButtonChecksTheFieldBeforeAnythingIsSent) {
    auto v = show();
    struct Case {
        std::string text;
        // Ids of the expected words: a wrong length shows a passing tip, a forbidden character or
        // keyword a box that must be closed.
        int tip, box;  // 0: none
        bool cover;
    };
    // One character is too few and five are too many, while three pass. The accepted name comes
    // last because it raises the cover, which the other rows expect to be down.
    const Case cases[] = {
        {"甲", 310, 0, false},    {"甲乙丙丁戊", 311, 0, false}, {"", 347, 0, false},
        {"甲 乙", 0, 349, false}, {"管理员", 0, 349, false},     {"甲·乙", 0, 349, false},
        {"林文川", 0, 0, true},
    };
    for (const auto& c : cases) {
        v->pRoleNameEdit->setText(c.text);
        ASSERT_TRUE(screens::tap("createRoleBtn"));
        auto shown = tips();
        EXPECT_EQ(shown.size(), c.tip ? 1u : 0u) << c.text;
        // The size check above doesn't stop the test, so this guard keeps shown[0] from being read
        // on an empty list.
        if (c.tip && !shown.empty()) {
            EXPECT_EQ(shown[0], word(c.tip));
        }
        auto boxes = screens::boxes();
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u) << c.text;
        if (c.box && !boxes.empty()) {
            EXPECT_EQ(boxes[0]->getMsg(), word(c.box));
            // The box has to be closed and released here, or the next case would count it too.
            ASSERT_TRUE(screens::tapBoxButton(boxes[0], 0));
            settle();
        }
        EXPECT_EQ(coverUp(), c.cover) << c.text;
        EXPECT_EQ(field(v), c.text);
        // Lets the tip run out, since the next case counts the tips on screen from zero.
        advance(3);
    }
    EXPECT_TRUE(LoginWorld::Instance->getLoginManager()->getIsCreateNewRole());
}

TEST_F(CreateNewRoleViewTest, EnteringTheGameFreesTheNameListsAndTheNextDrawReadsThemAgain) {
    auto v = show();
    ASSERT_TRUE(GameData::familyName().isLoaded());
    // The view leaves the manager, but v still owns it, so setHeroName can be called on it below.
    // The keyword list stays loaded, unlike the three name lists.
    LoginResources::deleteLoginRes();
    EXPECT_FALSE(GameData::familyName().isLoaded());
    EXPECT_FALSE(GameData::maleName().isLoaded());
    EXPECT_FALSE(GameData::femaleName().isLoaded());
    EXPECT_TRUE(GameData::Keyword().isLoaded());
    EXPECT_EQ(ui->getViewByName("CreateNewRoleView"), nullptr);
    draws_ = {2, 1};
    EXPECT_EQ(v->setHeroName(), "江文川");
}

// The screen drawn headless, and its six figures told apart by the colour of the body.
TEST_F(CreateNewRoleViewTest, TheScreenshotShowsTheScreenAndEachFigureDiffers) {
    auto v = show();
    EXPECT_GT(screens::shoot("CreateNewRoleView"), 8);
    std::set<uint32_t> bodies;
    for (int row = 1; row <= CreateNewRoleView::kRows; ++row) {
        v->ClickBtn(row);
        // The renderer has the size of the scene's window, 960 by 640, so a world point serves as
        // a pixel position without scaling.
        auto r = yr::OffscreenRenderer::create(960, 640);
        auto& d = yr::Director::getInstance();
        d.setRenderer(r.get());
        d.drawFrame();
        yr::Vec2 p = v->roleModel->convertToWorldSpace(yr::Vec2(
            v->roleModel->getContentSize().width / 2, v->roleModel->getContentSize().height / 2));
        yr::Color4B c = r->pixelAt(int(p.x), int(p.y));
        // Packs the colour into one number, so red 255, green 128, blue 0 becomes 0xFF8000. The
        // set drops equal colours, and six entries mean six different figures.
        bodies.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        // The director holds a bare pointer, so it must let go before r is destroyed at the end of
        // the round.
        d.setRenderer(nullptr);
    }
    EXPECT_EQ(bodies.size(), 6u);
}

}  // namespace
