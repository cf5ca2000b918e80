/*
 * Drives the role selection through touches, button taps and game events, then checks where the
 * figures stand, which messages reach the sender and which views are up. The fixture builds a
 * login world whose login manager gets a sending function that records messages in `sent`, and
 * `sendOk` is what that function reports back. A test fills the role list, fires the selection
 * event, acts on the carousel and moves the clock with advance(), because turns, snap-backs and
 * the background are timed. Server replies enter through result(). Slot 1 is the centre, 2 the
 * left and 3 the right; a swipe changes which role stands in a slot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/BinaryStream.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "platform/native/YRRichLabel.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/VdxUtils.h"
#include "src/actionEvent/ActionEvents.h"
#include "src/common/GlobalFlags.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/res/ResManager.h"
#include "src/object/tips/SystemTips.h"
#include "src/ui/LoadingHUD.h"
#include "src/ui/LoadingSence.h"
#include "src/ui/MessageBoxWithEdit.h"
#include "src/ui/login/SelectRoleView/SelectRoleView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/TestDir.h"
#include "tests/src/ui/UITestScene.h"

// The system's own services of the login manager (LoginManagerServices.cpp).
LoginManager::Services defaultLoginServices();

namespace {

using yr::Value;
using yr::Vec2;
using A = protocol::ActionEvents;

// The main game's words the carousel reads.
struct Words : MainGameCalls {
    std::optional<yr::ValueList> call(const std::string& op, const yr::ValueList& args) override {
        // The emptiness test has to come before args[0] is read. Id 10063 is the suffix of a plain
        // level, 26512 the format that takes a level and a rebirth count: 40 and 2 give "40级(2转)".
        if (op != MainGameOp::word || args.empty()) return std::nullopt;
        if (args[0] == Value(10063)) return yr::ValueList{Value("级")};
        if (args[0] == Value(26512)) return yr::ValueList{Value("%d级(%d转)")};
        return std::nullopt;
    }
};

struct RoleRow {
    const char* id;
    const char* name;
    int profession, gender, level;
};

// The selection in the real login world (handlers, login manager, result handling) whose role
// requests are recorded instead of going out on a connection.
class SelectRoleViewTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        GameEvent::reset();
        GameConfigData data;
        data.platform = "win32";
        data.qdCode1 = "1";
        data.loginSettingUrl = "http://127.0.0.1:9/loginSetting";
        YRGameConfig::getInstance()->setData(data);
        yr::UserDefault::getInstance().setStorePath(dir.file("UserDefault.json"));
        setHttpToolGetter([] { return nullptr; });
        // The list outlives the test, so a copy is kept here and put back in TearDown.
        saved = LoginWorld::creationList();
        // This change has to be made before New() below, so that the world gets the login manager
        // with the recording sender. The other lines keep their own makers.
        for (auto& line : LoginWorld::creationList())
            if (line.slot == LoginWorld::Slot::LoginManager)
                line.make = [this] {
                    return std::shared_ptr<void>(std::make_shared<LoginManager>(
                        defaultLoginServices(), nullptr, ConnectionService::Native{},
                        [this](const BinaryWriter& w) {
                            // The message is recorded before the result is given, so a send that
                            // reports failure is in `sent` too. sendOk is read through `this` at
                            // each send, which lets a test change it while the world is running.
                            sent.push_back(w);
                            return sendOk;
                        }));
                };
        LoginWorld::New();
        MainGameCalls::set(&words);
        VdxUtils::extendVersionList[VdxUtils::PackageName::extend] = VdxUtils::defaultVersion;
    }
    void TearDown() override {
        // The world is taken down before the list and the settings it was built with are put back.
        // Restoring the list also drops the maker that captured this fixture, and the word calls
        // are unhooked because `words` dies with it.
        LoginWorld::destroy();
        LoginWorld::creationList() = saved;
        MainGameCalls::set(nullptr);
        Flags::resetAll();
        VdxUtils::extendVersionList[VdxUtils::PackageName::extend] = VdxUtils::defaultVersion;
        setHttpToolGetter(nullptr);
        YRGameConfig::getInstance()->setData({});
        UITestScene::TearDown();
    }
    LoginManager* lm() { return LoginWorld::Instance->getLoginManager(); }
    void setRoles(const std::vector<RoleRow>& rows) {
        // Emptying the list first makes the row order the list order: after show() the first row
        // stands in the centre, the second on the left and the third on the right.
        lm()->getLoginHeroList().removeLoginHeroList();
        for (const auto& r : rows) {
            auto role = std::make_shared<LoginRoleObject>();
            role->setCharacterId(Value(r.id));
            role->setName(Value(r.name));
            role->setProfession(Value(r.profession));
            role->setGender(Value(r.gender));
            role->setLevel(Value(r.level));
            lm()->getLoginHeroList().setLoginHeroList(role);
        }
    }
    void threeRoles() {
        setRoles({{"r1", "Ann", 1, 1, 12}, {"r2", "Bo", 2, 2, 29}, {"r3", "Cy", 3, 1, 30}});
    }
    // Firing the event again also puts the first role back in the centre, which the table loops
    // rely on. Take a reference from carousel() after this call, not before it.
    void show() { GlobalEventSystem->Fire(GameEvent::EVENT_SELECT_ROLE_UI); }
    std::shared_ptr<SelectRoleView> view() {
        return std::dynamic_pointer_cast<SelectRoleView>(ui->getViewByName("SelectRoleView"));
    }
    // Call this only after show(): the pointer from view() is dereferenced as it is, and view() is
    // null when there is no such view.
    ShowSelectRole& carousel() { return *view()->showSelectRole; }
    // The world point of a point of the carousel's touch layer.
    Vec2 world(Vec2 local) { return carousel().scrollNode->convertToWorldSpace(local); }
    // Read this just before a touch, since both the figure in slot 1 and its position change with
    // drags and turns.
    Vec2 centreFigure() { return world(carousel().figureAt(1)->getPosition()); }
    // The whole travel is made in one move and the finger lifts at the same point, so `by` alone
    // decides between tap, swipe and snap-back.
    void release(Vec2 from, Vec2 by) {
        touches().touchBegan(0, from);
        touches().touchMoved(0, from + by);
        touches().touchEnded(0, from + by);
    }
    // Role ids of the role logins sent, in order.
    std::vector<std::string> roleLogins() const {
        std::vector<std::string> ids;
        for (const auto& w : sent)
            if (w.messageId() == A::C2G_Charactor_Login) {
                // The role id is the first string in the body, so reading one string is enough.
                iBinaryReader r(w.messageId(), w.body());
                ids.push_back(r.ReadString());
            }
        return ids;
    }
    size_t deletions() const {
        size_t n = 0;
        // The comparison adds 1 for a delete request and 0 for other messages.
        for (const auto& w : sent) n += w.messageId() == A::C2G_Character_Delete;
        return n;
    }
    bool coverUp() {
        // The object alone does not prove that the cover is up; its root node must also hang under
        // a parent.
        auto* c = ui->getLoadingSence();
        return c && c->getRootNode() && c->getRootNode()->getParent();
    }
    // Plays the server's answer to `request`. The body is written in the order short, then int,
    // and posted to the notification center, so it takes the way of a received message through the
    // handlers.
    void result(int request, int32_t errCode) {
        BinaryWriter w(A::G2C_Result);
        w.WriteShort(request);
        w.WriteInt(errCode);
        iBinaryReader r(A::G2C_Result, w.body());
        YRPriorityNotificationCenter::sharedPriorityNotificationCenter()->postMessage(r);
    }

    TestDir dir;
    Words words;
    ResManager res;
    std::vector<LoginWorld::Creation> saved;
    std::vector<BinaryWriter> sent;
    bool sendOk = true;
};

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
}

// The rows sit on both sides of the limits. A travel of 198 still snaps back while 198.5 turns,
// and 10 on both axes is still a tap while 10.5 or 11 on one axis is not. A left swipe brings role
// 3 to the centre, a right swipe role 2. The tap row must stay last, because `sent` is not cleared
// between rows and the others expect no login.
TEST_F(SelectRoleViewTest, AReleaseSwipesTapsOrSnapsBackByItsTravel) {
    threeRoles();
    enum Outcome { Back, Left, Right, Tap };
    struct Case {
        float dx, dy;
        Outcome outcome;
        int click;
    } cases[] = {{-198, 0, Back, 1},  {-198.5f, 0, Left, 3}, {199, 0, Right, 2},
                 {10.5f, 0, Back, 1}, {0, 11, Back, 1},      {10, -10, Tap, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        show();
        ASSERT_TRUE(view());
        release(centreFigure(), Vec2(c.dx, c.dy));
        if (c.outcome == Tap) {
            EXPECT_EQ(roleLogins(), std::vector<std::string>{"r1"});
            EXPECT_FALSE(ui->isShowing("SelectRoleView"));
            continue;
        }
        EXPECT_EQ(carousel().getClickHeroIndex(), c.click);
        // figureAt() takes a slot, while the tag carries the number of the role standing there, so
        // the two agree only if the figures really changed places.
        EXPECT_EQ(carousel().figureAt(1)->getTag(), c.click);
        if (c.outcome == Back) {
            // The figures followed the finger and come home.
            if (c.dx != 0) {
                // Checked before time moves on, while the figure is still off its home; the
                // vertical row has no sideways shift to look for.
                EXPECT_NE(carousel().figureAt(1)->getPositionX(), carousel().homeOf(1).x);
            }
            // A snap-back needs 0.2 s and a turn 0.3 s until the figures rest at home.
            advance(0.2);
        } else {
            advance(0.3);
        }
        for (int slot = 1; slot <= 3; ++slot) {
            expectNear(carousel().figureAt(slot)->getPosition(), carousel().homeOf(slot),
                       "slot " + std::to_string(slot));
            EXPECT_FLOAT_EQ(carousel().figureAt(slot)->getScale(), slot == 1 ? 1.0f : 0.8f);
        }
        EXPECT_TRUE(roleLogins().empty());
    }
}

// Travel beyond the range is ignored, not clamped: a single move of 300 shows nothing, and 225
// followed by 300 stays at 225. A drag may also begin away from the centre figure, as the row
// starting at x = 0 shows. With the scale at 1.5 the figures still follow the finger by 150, while
// their spacing grows to 330 * 1.5 = 495.
TEST_F(SelectRoleViewTest, ADragMovesAndScalesTheFiguresWithinItsRange) {
    threeRoles();
    struct Case {
        float s;
        float startX;  // in the touch layer; < 0: the centre figure
        std::vector<float> moves;
        float dx;  // travel the figures show (0: none)
    } cases[] = {{1, -1, {150}, 150},   {1, -1, {-150}, -150},    {1, -1, {300}, 0},
                 {1, -1, {-300}, 0},    {1, -1, {225, 300}, 225}, {1, 0, {150}, 150},
                 {1.5f, -1, {150}, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "s " << c.s << " start " << c.startX << " dx " << c.dx);
        yr::VisibleRect::setScale(c.s);
        show();
        auto& k = carousel();
        EXPECT_NEAR(k.homeOf(2).x, k.homeOf(1).x - 330 * c.s, 0.01);
        Vec2 start = c.startX < 0 ? centreFigure() : world(Vec2(c.startX, 250));
        touches().touchBegan(0, start);
        for (float m : c.moves) touches().touchMoved(0, start + Vec2(m, 0));
        // For a travel of 150, h is 37.5 and grow is 0.1. The centre figure sinks by 37.5 and
        // shrinks to 0.9; the left one, which is coming in, rises by 37.5 and grows from 0.8 to
        // 0.9; the right one only moves sideways.
        float h = std::fabs(c.dx) / 4, grow = std::fabs(c.dx) / 1500;
        expectNear(k.figureAt(1)->getPosition(), k.homeOf(1) + Vec2(c.dx, -h), "centre");
        expectNear(k.figureAt(2)->getPosition(), k.homeOf(2) + Vec2(c.dx, c.dx < 0 ? 0 : h),
                   "left");
        expectNear(k.figureAt(3)->getPosition(), k.homeOf(3) + Vec2(c.dx, c.dx > 0 ? 0 : h),
                   "right");
        EXPECT_FLOAT_EQ(k.figureAt(1)->getScale(), (1 - grow) * c.s);
        EXPECT_FLOAT_EQ(k.figureAt(2)->getScale(), (0.8f + (c.dx > 0 ? grow : 0)) * c.s);
        EXPECT_FLOAT_EQ(k.figureAt(3)->getScale(), (0.8f + (c.dx < 0 ? grow : 0)) * c.s);
        // A cancelled touch brings the figures home as a short release does, and no turn follows.
        touches().touchCancelled(0, start);
        advance(0.2);
        expectNear(k.figureAt(1)->getPosition(), k.homeOf(1), "centre home");
        EXPECT_FLOAT_EQ(k.figureAt(1)->getScale(), c.s);
    }
}

// The lock is timed from the first swipe: 0.1 + 0.19 = 0.29 s is still locked, and the last 0.01 s
// reaches 0.3 and frees it.
TEST_F(SelectRoleViewTest, TheLockLastsTheFadeAndTurnsComeRound) {
    threeRoles();
    show();
    auto& k = carousel();
    release(centreFigure(), Vec2(-250, 0));
    EXPECT_TRUE(k.isLocked());
    EXPECT_EQ(k.getClickHeroIndex(), 3);
    advance(0.1);
    // A swipe during the lock keeps the slots; a snap-back does not stop the fade.
    release(centreFigure(), Vec2(-250, 0));
    EXPECT_EQ(k.getClickHeroIndex(), 3);
    release(centreFigure(), Vec2(40, 0));
    advance(0.19);
    EXPECT_TRUE(k.isLocked());
    advance(0.01);
    EXPECT_FALSE(k.isLocked());
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(k.figureAt(slot)->getOpacity(), 255);

    for (float way : {-250.0f, 250.0f}) {
        show();
        auto& c = carousel();
        for (int turn = 0; turn < 3; ++turn) {
            release(centreFigure(), Vec2(way, 0));
            // The full 0.3 s must pass before the next swipe, or the lock would swallow it and
            // three turns would not lead back to role 1.
            advance(0.3);
        }
        EXPECT_EQ(c.getClickHeroIndex(), 1) << way;
        EXPECT_EQ(c.figureAt(1)->getTag(), 1) << way;
    }

    // A cancelled swipe, then a tap: the tap enters the centre role.
    show();
    Vec2 p = centreFigure();
    // A travel of 250 would turn the carousel on release; the cancel must drop it and leave
    // nothing behind that spoils the later tap.
    touches().touchBegan(0, p);
    touches().touchMoved(0, p + Vec2(-250, 0));
    touches().touchCancelled(0, p + Vec2(-250, 0));
    advance(0.2);
    touches().tap(p);
    EXPECT_EQ(roleLogins(), std::vector<std::string>{"r1"});
}

// The gate works on android, or elsewhere with the debug flag set. There a role of level 30 or
// more needs the extend package mounted, and 29 still passes. On win32 without the flag, level 30
// logs in with nothing mounted.
TEST_F(SelectRoleViewTest, TheLevelGateSendsTheLoginOrAsksForTheExtendPackages) {
    struct Case {
        const char* platform;
        bool debugExtend;
        int level;
        bool mounted;
        bool login;
    } cases[] = {{"win32", false, 30, false, true},    {"win32", true, 30, false, false},
                 {"win32", true, 30, true, true},      {"android", false, 29, false, true},
                 {"android", false, 30, false, false}, {"android", false, 45, true, true},
                 {"android", false, 45, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.platform << " " << c.debugExtend << " " << c.level << " " << c.mounted);
        auto data = YRGameConfig::getInstance()->data();
        data.platform = c.platform;
        YRGameConfig::getInstance()->setData(data);
        Flags::_DEBUG_EXTEND = c.debugExtend;
        // A version other than the default one counts as mounted.
        VdxUtils::extendVersionList[VdxUtils::PackageName::extend] =
            c.mounted ? "0.1.6.0" : VdxUtils::defaultVersion;
        setRoles({{"r1", "Ann", 1, 1, c.level}});
        // The map of earlier rows must not leak in: roleLogins() reads the whole of `sent`, and a
        // cover left from a login would make coverUp() true.
        sent.clear();
        res.downloadkey = VdxUtils::DownloadKey::other;
        ui->hideLoadingSence();
        show();
        // The capture starts after show(), so the log holds what the tap caused and not what
        // building the view wrote.
        yr::LogCapture log;
        ASSERT_TRUE(screens::tap("enterGameBtn"));
        EXPECT_EQ(roleLogins().size(), c.login ? 1u : 0u);
        EXPECT_EQ(coverUp(), c.login);
        EXPECT_EQ(ui->isShowing("SelectRoleView"), !c.login);
        // The extend download is asked for (it needs a chosen server to go further).
        EXPECT_EQ(log.contains("downloadExtend"), !c.login);
        if (!c.login) {
            // The level of the held-back role must have reached the resource manager along with
            // the download request.
            EXPECT_EQ(res.getLevel(), c.level);
        }
    }
}

TEST_F(SelectRoleViewTest, ARefusedOrUnsentLoginBringsTheSelectionBack) {
    threeRoles();
    // Not sent: no cover, the view stays.
    sendOk = false;
    // With sendOk false the login is still recorded in `sent`; what counts here is that the view
    // does not act as if it had gone out.
    show();
    ASSERT_TRUE(screens::tap("enterGameBtn"));
    EXPECT_FALSE(coverUp());
    EXPECT_TRUE(ui->isShowing("SelectRoleView"));

    sendOk = true;
    for (uint32_t code : {0x80000008u, 0x8000000Bu, 0x80000001u}) {
        SCOPED_TRACE(code);
        show();
        // Role 2 is turned to the centre before the login. Finding role 1 there after the refusal
        // shows that the selection was built anew and did not just reappear.
        release(centreFigure(), Vec2(250, 0));
        advance(0.3);
        ASSERT_TRUE(screens::tap("enterGameBtn"));
        EXPECT_TRUE(coverUp());
        EXPECT_FALSE(ui->isShowing("SelectRoleView"));
        // The codes have the top bit set, so they arrive as negative numbers: 0x80000008 becomes
        // -2147483640.
        result(A::C2G_Charactor_Login, static_cast<int32_t>(code));
        EXPECT_FALSE(coverUp());
        EXPECT_TRUE(ui->isShowing("SelectRoleView"));
        // A new carousel: the first role in the centre, the enter button shown.
        EXPECT_EQ(carousel().getClickHeroIndex(), 1);
        EXPECT_TRUE(screens::named("enterGameBtn"));
    }
    // An empty centre sends nothing.
    setRoles({{"r1", "Ann", 1, 1, 12}});
    show();
    // With one role the left slot is empty, and this swipe brings it to the centre.
    release(centreFigure(), Vec2(250, 0));
    advance(0.3);
    EXPECT_FALSE(screens::named("enterGameBtn"));
    EXPECT_TRUE(screens::named("createRoleBtn"));
    sent.clear();
    // Called directly because the enter button is gone, so the function itself has to refuse an
    // empty centre.
    view()->enterGame();
    EXPECT_TRUE(sent.empty());
}

// Case does not matter, but a space inside the word does. A wrong text sends nothing and shows
// word 327, the box's own prompt, as a tip. A right one sends the request and puts up the loading
// HUD. No reply comes, so the role stays in the list and the next row starts from the same three.
TEST_F(SelectRoleViewTest, TheDeleteConfirmationTakesOkInAnyCase) {
    struct Case {
        const char* text;
        bool deletes;
    } cases[] = {{"OK", true}, {"ok", true}, {"Ok", true}, {"o k", false}};
    threeRoles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sent.clear();
        // The HUD and the tips of the row before would otherwise be taken for this row's result.
        ui->hideLoadingHUD();
        ui->clearSystemTips();
        show();
        view()->RemoveRole();
        auto* box = static_cast<MessageBoxWithEdit*>(ui->getViewByName("MessageBoxWithEdit").get());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getText(), std::string(Config::LoginWords[327]));
        box->editBox->setText(c.text);
        MessageBoxWithEdit::Entry* ok = nullptr;
        // The confirming button is found by its id 2, not by its place in the list.
        for (auto& b : box->btns)
            if (b.id == 2) ok = &b;
        ASSERT_TRUE(ok && ok->obj);
        tapOn(ok->obj.get());
        settle();
        EXPECT_EQ(deletions(), c.deletes ? 1u : 0u);
        EXPECT_EQ(ui->getLoadingHUD() != nullptr && !ui->getLoadingHUD()->isDone(), c.deletes);
        // The text segments of all shown tips are joined, so a second tip or a stray one would
        // fail the comparison as well.
        std::string tip;
        if (ui->getSystemTips())
            for (const auto& t : ui->getSystemTips()->getTips())
                if (auto* l = dynamic_cast<yr::YRRichLabel*>(t->getChildren().at(0).get()))
                    for (const auto& seg : l->segments()) tip += seg.text;
        EXPECT_EQ(tip, c.deletes ? "" : std::string(Config::LoginWords[327]));
    }
    // The deletion notice empties the figure of that role and switches to "create".
    lm()->getLoginHeroList().removeLoginHero(Value("r1"));
    GlobalEventSystem->Fire(GameEvent::EventDeleteRole, {Value("r1")});
    auto& k = carousel();
    EXPECT_EQ(k.figureAt(1)->getChildrenCount(), 0u);
    EXPECT_EQ(k.figureAt(2)->getChildrenCount(), 1u + 2u);
    EXPECT_TRUE(screens::named("createRoleBtn"));
    EXPECT_FALSE(screens::named("enterGameBtn"));
    // With the centre empty, "OK" deletes nothing.
    sent.clear();
    view()->checkInPut("OK");
    EXPECT_EQ(deletions(), 0u);
}

TEST_F(SelectRoleViewTest, TheBackgroundPansByItsScaledWidthAndTheFogDrifts) {
    yr::Director::getInstance().setWinSize({1440, 960});
    show();
    auto bg = view()->bg;
    ASSERT_TRUE(bg);
    // 1280 x 720 drawn at 4/3 to cover 1440 x 960: (1706.7 - 1440) / 2 each way (the unscaled
    // width is narrower than the screen).
    ASSERT_FLOAT_EQ(bg->getScale(), 960.0f / 720);
    // d is (1706.67 - 1440) / 2 = 133.33, the part hidden on each side. The picture moves left by
    // d in 40 s, back through the start at 80 s, right by d at 120 s and home at 160 s, so the
    // image edge never comes into the screen.
    const float d = (1280.0f * 960 / 720 - 1440) / 2;
    float x0 = bg->getPositionX();
    struct Pan {
        double at;
        float dx;
    } pans[] = {{20, -d / 2}, {40, -d}, {80, 0}, {120, d}, {160, 0}};
    double now = 0;
    for (const auto& p : pans) {
        // advance() takes a step, not a point in time, so the time already passed is subtracted.
        advance(p.at - now);
        now = p.at;
        EXPECT_NEAR(bg->getPositionX(), x0 + p.dx, 0.05) << p.at;
    }

    yr::Director::getInstance().setWinSize({960, 640});
    // The view is released so that the next show() builds it for the new window size.
    ui->releaseUI("SelectRoleView");
    show();
    const float w = 960;
    const auto& fogs = view()->fogList;
    ASSERT_EQ(fogs.size(), 4u);
    const float offsets[] = {-w / 2, -w, 0, w / 2}, times[] = {10, 13, 15, 18};
    std::vector<float> starts;
    for (size_t i = 0; i < fogs.size(); ++i) {
        EXPECT_EQ(fogs[i]->getLocalZOrder(), 49);
        EXPECT_EQ(fogs[i]->getParent(), view()->getRootNode().get());
        // With its middle here, a fog's left edge lies on the right screen border. The offsets
        // then spread the four: -480, -960, 0 and 480 for a width of 960.
        float outside = w + fogs[i]->getBoundingBox().size.width / 2;
        EXPECT_NEAR(fogs[i]->getPositionX(), outside + offsets[i], 0.05) << i;
        starts.push_back(fogs[i]->getPositionX());
    }
    now = 0;
    for (size_t i = 0; i < fogs.size(); ++i) {
        // Each fog covers two screen widths in its own time, so at half of it the fog has moved
        // 960 to the left. The times must stay in rising order, as the clock only runs forward: 5,
        // 6.5, 7.5 and 9 s.
        advance(times[i] / 2 - now);
        now = times[i] / 2;
        EXPECT_NEAR(fogs[i]->getPositionX(), starts[i] - 2 * w * 0.5f, 0.5) << i;
    }
}

TEST_F(SelectRoleViewTest, ScreenshotsWithNoneOneAndThreeRoles) {
    struct Case {
        int roles;
        const char* centreLevel;  // "" for the empty figure
    } cases[] = {{0, ""}, {1, "12级"}, {3, "12级"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roles);
        std::vector<RoleRow> rows = {
            {"r1", "Ann", 1, 1, 12}, {"r2", "Bo", 2, 2, 29}, {"r3", "Cy", 3, 1, 30}};
        rows.resize(size_t(c.roles));
        setRoles(rows);
        show();
        auto* level = static_cast<yr::Label*>(screens::named("roleLevel1"));
        // A missing label counts as an empty string, which is what the empty figure must give.
        EXPECT_EQ(level ? level->getString() : std::string(), c.centreLevel);
        EXPECT_EQ(screens::named("enterGameBtn") != nullptr, c.roles > 0);
        EXPECT_EQ(screens::named("createRoleBtn") != nullptr, c.roles == 0);
        EXPECT_GT(screens::shoot("SelectRoleView-" + std::to_string(c.roles)), 3);
    }
    // A rebirth row shows the rebirth level and count in the main game's text.
    LoginRoleObject::setRebirthLookup([](std::string_view, const Value&) {
        return std::optional<LoginRoleObject::RebirthProperty>({Value(40), Value(2)});
    });
    show();
    auto* level = static_cast<yr::Label*>(screens::named("roleLevel1"));
    // The lookup is static and would stay for later tests. It is removed before the ASSERT, which
    // leaves the test at once when it fails.
    LoginRoleObject::setRebirthLookup(nullptr);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getString(), "40级(2转)");
}

}  // namespace
