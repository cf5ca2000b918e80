/*
 * Builds the role selection screen and passes events between its buttons, the ShowSelectRole
 * carousel and the login manager. The constructor lays out background, fog and buttons once;
 * onEnter replaces the carousel on each entry, so the figures are drawn afresh from the manager's
 * roles. The carousel reports through EventVisiableBtnfunc whether its centre slot holds a role,
 * and that swaps the enter and create buttons. Entering may turn into an extend download instead
 * of a login. A deletion is only requested here; the figure goes when EventDeleteRolefunc is
 * called.
 */
#include "src/ui/login/SelectRoleView/SelectRoleView.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginWorld.h"
#include "src/VdxUtils.h"
#include "src/common/GlobalFlags.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {

// Null while there is no LoginWorld, so each caller tests the result.
LoginManager* loginManager() {
    return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
}

using Config::word;

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}

// Just outside the right edge of the view, on its bottom edge.
void placeOutsideRight(Node* fog) {
    // The position is worked out from the parent, so the sheet must already have been added to a
    // node.
    VisibleRect::relativePosition(fog, fog->getParent(), LAYOUT_RIGHT_OUTSIDE);
    VisibleRect::relativePosition(fog, fog->getParent(), LAYOUT_BOTTOM_INSIDE);
}

}  // namespace

// startWidths shifts only the first crossing, as each later lap begins at placeOutsideRight. On a
// 1280 wide view the first row starts 640 to the left of that spot and covers 2560 in 10 s.
const std::array<SelectRoleView::FogRow, 4> SelectRoleView::FogActionList = {{
    {-0.5f, 10},
    {-1.0f, 13},
    {0.0f, 15},
    {0.5f, 18},
}};

// A picture scaled to 1600 on a 1280 wide view gives (1600 - 1280) / 2 = 160; one no wider than
// the view gives 0 and stands still.
float SelectRoleView::panDistance(float scaledWidth, float visibleWidth) {
    return std::max(0.0f, (scaledWidth - visibleWidth) / 2);
}

SelectRoleView::Ptr SelectRoleView::create() {
    return std::make_shared<SelectRoleView>();
}

SelectRoleView::SelectRoleView() : scale(VisibleRect::YRGetScale()) {
    viewName = "SelectRoleView";
    Size visible = visibleSize();
    rootNode->setContentSize(visible);
    contentNode->setContentSize(visible);
    makeMeCenter();
    buildBackground();
    buildFog();
    buildButtons();
    changeBtnState();
}

// The body runs before any member is destroyed, so the carousel takes down its touch handler and
// nodes while this view's own nodes still exist.
SelectRoleView::~SelectRoleView() {
    showSelectRole.reset();
}

void SelectRoleView::buildBackground() {
    Size visible = visibleSize();
    bg = createSpriteWithFileName(kBackground);
    if (bg) {
        bg->setName("selectRoleBg");
        // The scale has to be set before getScaleX is read for the pan distance below.
        G_setBigScale(bg);
        contentNode->addChild(bg);
        VisibleRect::relativePosition(bg.get(), contentNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
        float d = panDistance(bg->getContentSize().width * bg->getScaleX(), visible.width);
        // The moves add up to zero (-d, +2d, -d), so the loop does not creep. The middle one has
        // twice the distance and twice the time, which keeps the speed even.
        bg->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(kPanSeconds, Vec2(-d, 0)),
                                                   MoveBy::create(2 * kPanSeconds, Vec2(2 * d, 0)),
                                                   MoveBy::create(kPanSeconds, Vec2(-d, 0)))));
    }
    if (auto points = ParticleSystem::create(kParticle)) {
        points->setName("selectRolePoints");
        contentNode->addChild(points);
        VisibleRect::relativePosition(points.get(), contentNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, -10));
    }
    if (auto mountain = createScale9SpriteWithFrameName(RES(Value("role_mountain1.png")))) {
        mountain->setName("selectRoleMountain");
        contentNode->addChild(mountain);
        VisibleRect::relativePosition(mountain.get(), contentNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
    }
}

// The first two sheets stand still; only the sheets put into fogList drift.
void SelectRoleView::buildFog() {
    Size visible = visibleSize();
    if (auto fog = createSpriteWithFileName(kFog)) {
        fog->setScaleX(5), fog->setScaleY(3);
        contentNode->addChild(fog);
        VisibleRect::relativePosition(fog.get(), contentNode.get(),
                                      LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-350, -100));
    }
    if (auto fog = createSpriteWithFileName(kFog)) {
        fog->setScaleX(4), fog->setScaleY(2);
        fog->setRotation(85);
        contentNode->addChild(fog);
        VisibleRect::relativePosition(fog.get(), contentNode.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(200, 0));
    }
    if (auto band = createScale9SpriteWithFrameNameAndSize(
            RES(Value("login_squares_roleBlackTransit.png")), Size(visible.width, 99))) {
        band->setName("selectRoleBand");
        contentNode->addChild(band);
        VisibleRect::relativePosition(band.get(), contentNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
    }
    for (size_t i = 0; i < FogActionList.size(); ++i) {
        auto fog = createSpriteWithFileName(kFog);
        if (!fog) continue;
        fog->setName("roleFog" + std::to_string(i + 1));
        fog->setScale(2);
        rootNode->addChild(fog, 49);
        placeOutsideRight(fog.get());
        // Screen widths, not design offsets: no UI scale on top.
        fog->setPositionX(fog->getPositionX() + FogActionList[i].startWidths * visible.width);
        fogList.push_back(fog);
    }
    playAgainAction();
}

// Stopping first keeps a repeat call from running two drifts on one sheet. A restart goes on from
// where the sheet stands.
void SelectRoleView::playAgainAction() {
    float w = visibleSize().width;
    // fogList is filled from FogActionList and is never longer, so the index fits both.
    for (size_t i = 0; i < fogList.size(); ++i) {
        const auto& fog = fogList[i];
        fog->stopAllActions();
        fog->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(FogActionList[i].seconds, Vec2(-2 * w, 0)),
                             CallFuncN::create([](Node* n) { placeOutsideRight(n); }))));
    }
}

// Both role buttons get the same corner and z order, so one has to be hidden while the other is in
// use; EventVisiableBtnfunc sees to that. Null when the button frame is missing, while a missing
// label only leaves the button without text.
ControlButton::Ptr SelectRoleView::roleButton(const char* label, const char* name) {
    auto btn = createButtonWithFramename(RES(Value("role_RoleBtn.png")));
    if (!btn) {
        yr::log("createButtonWithFramename(RES(role_RoleBtn.png)) Failed");
        return nullptr;
    }
    btn->setName(name);
    if (auto text = createSpriteWithFrameName(RES(Value(label)))) {
        btn->addChild(text, 1);
        VisibleRect::relativePosition(text.get(), btn.get(), LAYOUT_CENTER);
    }
    contentNode->addChild(btn, 50);
    VisibleRect::relativePosition(btn.get(), contentNode.get(),
                                  LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-20, 20));
    return btn;
}

void SelectRoleView::buildButtons() {
    // The handlers hold this token beside the raw this and test it first, so a press that arrives
    // after the view is gone does nothing.
    auto alive = aliveToken();
    enterGameBtn = roleButton("role_startBtn.png", "enterGameBtn");
    if (enterGameBtn)
        enterGameBtn->addHandleOfControlEvent(
            [this, alive](ControlButton*, int) {
                if (alive.lock()) callOut([this] { enterGame(); });
            },
            kControlEventTouchUpInside);
    enterCrateRole = roleButton("role_createRoleBtn.png", "createRoleBtn");
    if (enterCrateRole)
        enterCrateRole->addHandleOfControlEvent(
            [this, alive](ControlButton*, int) {
                if (!alive.lock()) return;
                // The step is reported for the button only; EventCreateRole goes straight to
                // createRole.
                if (auto* stats =
                        LoginWorld::Instance ? LoginWorld::Instance->getStatisticsMgr() : nullptr)
                    stats->requestStepStatistics(GameStep::CreateRoleStart);
                callOut([this] { createRole(); });
            },
            kControlEventTouchUpInside);
    if (auto back = createButtonWithFramename(RES(Value("login_btn_back.png")))) {
        back->setName("backBtn");
        contentNode->addChild(back, 50);
        VisibleRect::relativePosition(back.get(), contentNode.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(-25, -15));
        back->addHandleOfControlEvent(
            [this, alive](ControlButton*, int) {
                if (!alive.lock()) return;
                callOut([this] {
                    onExit();
                    // The connection is dropped before the server list shows. Without a login
                    // manager or a connection the list still opens.
                    if (auto* lm = loginManager())
                        if (auto* conn = lm->getConnectionService()) conn->slientDisConnect();
                    if (UIManager::Instance) UIManager::Instance->showUI("AllServerView");
                });
            },
            kControlEventTouchUpInside);
    }
}

void SelectRoleView::onEnter(const Value&) {
    // Assignment alone would build the new carousel while the old one still had its nodes and
    // touch handler.
    showSelectRole.reset();
    showSelectRole = std::make_unique<ShowSelectRole>(this);
    auto root = showSelectRole->getRootNode();
    contentNode->addChild(root);
    VisibleRect::relativePosition(root.get(), contentNode.get(),
                                  LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, 70));
    // The new carousel starts with role 1 in the centre, so the buttons may no longer fit what
    // they showed before.
    showSelectRole->changeBtnState();
    // buildFog has already started the drift for the first entry.
    if (unFirstEnter) playAgainAction();
    unFirstEnter = true;
    if (LoginGuajiMgr::Instance) LoginGuajiMgr::Instance->doStep(viewName);
}

void SelectRoleView::EventVisiableBtnfunc(bool bVisiable) {
    setPlayGameBtnVisible(bVisiable);
    setPlayCrateRoleVisible(!bVisiable);
}

// Ends what checkInPut began. An id that matches no figure leaves the figures alone, but the
// spinner still goes.
void SelectRoleView::EventDeleteRolefunc(const Value& heroId) {
    if (showSelectRole) showSelectRole->RemoveRole(heroId);
    if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
}

// Without a carousel, as during construction, the buttons are left as they are.
void SelectRoleView::changeBtnState() {
    if (showSelectRole) showSelectRole->changeBtnState();
}

void SelectRoleView::setPlayGameBtnVisible(bool b) {
    if (enterGameBtn) enterGameBtn->setVisible(b);
}

void SelectRoleView::setPlayCrateRoleVisible(bool b) {
    if (enterCrateRole) enterCrateRole->setVisible(b);
}

void SelectRoleView::setPlayRemoveRoleVisible(bool b) {
    if (enterRemoveRole) enterRemoveRole->setVisible(b);
}

// The view closes only after the login request has gone out; none of the earlier returns closes
// it.
void SelectRoleView::enterGame() {
    auto* lm = loginManager();
    if (!lm || !showSelectRole) return;
    auto role = lm->getLoginHeroObj(Value(showSelectRole->getClickHeroIndex()));
    if (!role) {
        yr::log("enterGame: the centre slot holds no role, nothing sent");
        return;
    }
    int level = int(role->getLevel().asInt(0));
    // On win32 the level check is skipped unless _DEBUG_EXTEND is set.
    bool checkLevel = YRGameConfig::getInstance()->getPlatform() != "win32" || Flags::_DEBUG_EXTEND;
    if (checkLevel && ResManager::Instance && !ResManager::Instance->hasLevelRes(level)) {
        // The role's level is stored before the download starts, and this path returns without
        // sending a login.
        ResManager::Instance->setLevel(level);
        yr::log("enterGame: level " + std::to_string(level) + " needs the extend packages");
        ResManager::Instance->downloadExtend(false, VdxUtils::DownloadKey::extendAndPatch);
        return;
    }
    Size visible = visibleSize();
    if (!lm->requestCharactorLogin(showSelectRole->getClickHeroId(), int(visible.width),
                                   int(visible.height))) {
        yr::log("enterGame: the role login could not be sent; the selection stays");
        return;
    }
    if (UIManager::Instance) UIManager::Instance->showLoadingSence(kCoverSeconds);
    // Closing may destroy this view, so nothing here touches a member afterwards.
    close();
}

void SelectRoleView::createRole() {
    onExit();
    if (GlobalEventSystem) GlobalEventSystem->Fire(std::string(GameEvent::EVENT_CREATE_ROLE_UI));
}

void SelectRoleView::RemoveRole() {
    if (!UIManager::Instance) return;
    auto alive = aliveToken();
    // Only button id 2 goes on to checkInPut; with any other id the typed text is dropped.
    UIManager::Instance->showMsgBoxWithEdit(
        std::string("      "), Value(),
        [this, alive](const Value&, const std::string& text, int id) {
            if (id == 2 && alive.lock()) checkInPut(text);
        },
        std::nullopt, word(327), 18.0f);
}

// The whole text must match: "OK" and "Ok" pass, while "ok " with a space only shows the tip.
void SelectRoleView::checkInPut(const std::string& text) {
    std::string lower = text;
    // std::tolower is undefined for negative values other than EOF, and non-ASCII input yields
    // them where char is signed, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower != "ok") {
        if (UIManager::Instance) UIManager::Instance->showSystemTips(TipsMessage(word(327)));
        return;
    }
    auto* lm = loginManager();
    // Nil covers both an empty centre slot and a missing carousel.
    Value id = showSelectRole ? showSelectRole->getClickHeroId() : Value();
    if (!lm || id.isNil()) {
        yr::log("checkInPut: the centre slot holds no role, nothing deleted");
        return;
    }
    // The spinner shows only if the request succeeded, and the figure stays until
    // EventDeleteRolefunc.
    if (lm->requestCharactoRemoveRole(id) && UIManager::Instance)
        UIManager::Instance->showLoadingHUD(kDeleteSpinnerSeconds);
}
