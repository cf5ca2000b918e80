/*
 * Lays out the full server list screen and keeps track of its page: curPage 1 shows the
 * recommended servers, and a page p above 1 shows area p - 1. The constructor builds the fixed
 * parts, and onEnter fits them to the list serverMgr holds at that moment. Later page changes go
 * through selectPage, which moves the one shared selection frame and reloads the table. Recent
 * buttons bypass the pages: a tap looks up the button's place in array and hands that server to
 * serverMgr.
 */
#include "src/ui/login/SelectServer/AllServerView.h"

#include <algorithm>
#include <cmath>

#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/common/GlobalFlags.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/UIFactory.h"
#include "src/utils/stringUtils.h"

using namespace yr;

namespace {
const Size kFrame{885, 600}, kLeftPanel{220, 430}, kRightPanel{585, 430};
constexpr float kRecentButtonHeight = 68, kRecentGap = 15;

using Config::word;
}  // namespace

std::shared_ptr<AllServerView> AllServerView::create() {
    return std::make_shared<AllServerView>();
}

// The order matters. serverMgr is set first because the list built in createServerDetail asks for
// its row count through it. The panels come next because the later parts are positioned against
// them, and the recommended button precedes the recent label that hangs below it.
AllServerView::AllServerView() {
    viewName = "AllServerView";
    serverMgr = LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
    createRootNode();
    createRecommendServer();
    createRecentServer();
    createServerDetail();
    createServerArea();
    createCloseBtn();
}

AllServerView::~AllServerView() = default;

// The page is clamped first, since the list may have shrunk while the view was away: with 23
// servers there are 3 areas, so page 4 is the last. update() must run before placeSelectFrame(),
// because it may discard the tabs and take the frame off them.
void AllServerView::onEnter(const Value&) {
    if (auto* lm = LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr)
        if (auto* cs = lm->getConnectionService()) cs->slientDisConnect();
    curPage = std::min(curPage, getAreaCount() + 1);
    update();
    updateServerList();
    placeSelectFrame();
    if (LoginGuajiMgr::Instance) LoginGuajiMgr::Instance->doStep(viewName);
}

// --- frame and panels -------------------------------------------------------------------------

void AllServerView::createRootNode() {
    createVipFrame(kFrame, createSpriteWithFrameName(RES(Value("ui_font_xzfwq.png"))));
    if (auto bg = createScale9SpriteWithFileName("loginUi/login/selectRoleBg.jpg")) {
        G_setBigScale(bg);
        rootNode->addChild(bg, -999);
        VisibleRect::relativePosition(bg.get(), rootNode.get(), LAYOUT_CENTER);
    }
    if (auto inner = createSpriteWithFrameName(RES(Value("ui_serverlist_bg.png")))) {
        rootNode->addChild(inner, 1);
        VisibleRect::relativePosition(inner.get(), rootNode.get(), LAYOUT_CENTER, {0, 10});
    }
    auto panel = [&](Size size) {
        auto p = createScale9SpriteWithFrameNameAndSize(RES(Value("common_neibiankuang.png")),
                                                        VisibleRect::getScaleSize(size),
                                                        Rect(15, 15, 1, 1));
        // Without the image an empty sprite of the same size stands in, so leftNodeBg and
        // rightNodeBg are never null and the parts positioned against them need no check.
        if (!p) p = Scale9Sprite::create(), p->setContentSize(VisibleRect::getScaleSize(size));
        rootNode->addChild(p, 1);
        return p;
    };
    leftNodeBg = panel(kLeftPanel);
    VisibleRect::relativePosition(leftNodeBg.get(), rootNode.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE, {30, -55});
    rightNodeBg = panel(kRightPanel);
    VisibleRect::relativePosition(rightNodeBg.get(), leftNodeBg.get(),
                                  LAYOUT_RIGHT_OUTSIDE | LAYOUT_TOP_INSIDE, {8, 0});
    if (auto bar = createSpriteWithFrameName(RES(Value("ui_serverlist_bottom_bar.png")))) {
        rootNode->addChild(bar, 1);
        VisibleRect::relativePosition(bar.get(), rightNodeBg.get(), LAYOUT_BOTTOM_OUTSIDE, {0, -4});
        // The second call corrects only the horizontal place: the bar sits below the right panel
        // but is centred on the whole screen.
        VisibleRect::relativePosition(bar.get(), rootNode.get(), LAYOUT_CENTER_X);
    }
}

void AllServerView::createRecommendServer() {
    ServerItemNode item(ServerItemType::ServerRecommend, false);
    item.setName(word(8504));
    recommendBtn = createButtonWithFramename(RES(Value("ui_serverlist_btn_select.png")),
                                             std::nullopt, item.getRootNode()->getContentSize());
    if (!recommendBtn) return;
    recommendBtn->setName("recommendBtn");
    recommendBtn->addChild(item.getRootNode(), 1, kItemTag);
    VisibleRect::relativePosition(item.getRootNode().get(), recommendBtn.get(), LAYOUT_CENTER);
    rootNode->addChild(recommendBtn, 3);
    VisibleRect::relativePosition(recommendBtn.get(), leftNodeBg.get(),
                                  LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE, {0, -10});
    // The handler captures a plain this, so it tests the token before touching any member; the
    // weak pointer does not prolong the token's life.
    std::weak_ptr<bool> alive = aliveToken();
    recommendBtn->addHandleOfControlEvent(
        [this, alive](ControlButton*, int) {
            if (!alive.expired() && curPage != 1) selectPage(1);
        },
        kControlEventTouchUpInside);
    addSelectFrametoParent(recommendBtn);
}

void AllServerView::createRecentServer() {
    recentLabel = createSpriteWithFrameName(RES(Value("server_lastTimeLogin.png")));
    // An empty sprite replaces a missing image because the recent buttons and the "no recent
    // login" entry are placed relative to this label.
    if (!recentLabel) recentLabel = Sprite::create();
    recentLabel->setName("recentLabel");
    rootNode->addChild(recentLabel, 3);
    if (recommendBtn)
        VisibleRect::relativePosition(recentLabel.get(), recommendBtn.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE, {0, -12});
}

void AllServerView::createCloseBtn() {
    std::weak_ptr<bool> alive = aliveToken();
    createVipFrameCloseBtn(ClosebtnType::Back, [this, alive] {
        if (!alive.expired()) back();
    });
    if (btnVipCloseBtn) btnVipCloseBtn->setName("backBtn");
}

void AllServerView::back() {
    // Logging out of the SDK needs both conditions: a platform other than win32 and a login made
    // through the SDK.
    if (YRGameConfig::getInstance()->getPlatform() != "win32" && Flags::isSdkLogin)
        YRLoginManager::getInstance()->logout();
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    close();
}

// --- selection frame --------------------------------------------------------------------------

Scale9Sprite::Ptr AllServerView::getSelectFrame(Size size) {
    if (!selectFrame) {
        selectFrame = createScale9SpriteWithFrameName(RES(Value("ui_serverlist_btn_cover.png")));
        if (!selectFrame) selectFrame = Scale9Sprite::create();
        selectFrame->setName("selectFrame");
    }
    selectFrame->setPreferredSize(size);
    return selectFrame;
}

// Moves the single frame to another control. It does nothing for a null control or one that
// already carries the frame. A node can have only one parent, so the frame is detached first,
// without cleanup because it is used again at once. Being 20 smaller each way and centred, it
// leaves a margin of 10 on every side.
void AllServerView::addSelectFrametoParent(const Node::Ptr& control) {
    if (!control || (selectFrame && selectFrame->getParent() == control.get())) return;
    Size s = control->getContentSize();
    auto frame = getSelectFrame(Size(s.width - 20, s.height - 20));
    if (frame->getParent()) frame->removeFromParentAndCleanup(false);
    control->addChild(frame, 10);
    VisibleRect::relativePosition(frame.get(), control.get(), LAYOUT_CENTER);
}

// Page 4 marks the tab of area 3, which tabFor creates if it has not scrolled into view yet. If
// neither button nor tab exists, the frame stays where it is.
void AllServerView::placeSelectFrame() {
    addSelectFrametoParent(curPage == 1 ? Node::Ptr(recommendBtn) : tabFor(curPage - 1));
}

void AllServerView::selectPage(int page) {
    // Set before the two calls below, as both read curPage.
    curPage = page;
    placeSelectFrame();
    updateServerList();
}

// --- recent servers ---------------------------------------------------------------------------

// One pass over the stored ids: a damaged entry clears the stored recent servers and ends the
// column; an id the list lacks is taken out of the store (not while the list is empty, when
// nothing is known yet); known servers fill the buttons from the top. Buttons not filled go.
void AllServerView::updateRecentServer(const std::string& recentIds) {
    array.clear();
    int filled = 0;
    if (!recentIds.empty() && serverMgr) {
        // An empty list would make every stored id look unknown and wipe the store.
        const bool prune = !serverMgr->isEmpty();
        for (const auto& piece : stringUtils::split(recentIds, "&")) {
            auto id = ServerMgr::recentEntryId(piece);
            if (!id) {
                serverMgr->removeRecentServer();
                break;
            }
            ServerPtr server = serverMgr->getServerById(Value(*id));
            if (!server) {
                if (prune) serverMgr->removeRecentServer(Value(*id));
                continue;
            }
            // Tested only once a known server turns up, so unknown ids behind the fourth place are
            // still pruned until a fifth known server ends the pass.
            if (filled == ServerMgr::MaxRecentServerCount) break;
            // Places count from 1 and match the button tags, 201 to 204.
            array[++filled] = server;
            ServerItemNode item(ServerItemType::ServerRecent, false);
            item.setServerInfo(server);
            auto btn = std::dynamic_pointer_cast<ControlButton>(
                rootNode->getChildByTag(kRecentBtnTag + filled));
            if (!btn) {
                btn = createButtonWithFramename(RES(Value("ui_serverlist_btn_select.png")),
                                                std::nullopt, item.getRootNode()->getContentSize());
                if (!btn) continue;
                btn->setName("recentBtn" + std::to_string(filled));
                rootNode->addChild(btn, 3, kRecentBtnTag + filled);
                std::weak_ptr<bool> alive = aliveToken();
                // The handler keeps the place, not the server: the button is reused on later
                // entries, and the lookup in array then finds whichever server holds that place
                // now.
                btn->addHandleOfControlEvent(
                    [this, alive, place = filled](ControlButton*, int) {
                        if (alive.expired() || !serverMgr) return;
                        auto it = array.find(place);
                        if (it != array.end()) serverMgr->handleServerLogin(it->second);
                    },
                    kControlEventTouchUpInside);
            }
            // A reused button still carries the entry of the previous pass.
            btn->removeChildByTag(kItemTag);
            btn->addChild(item.getRootNode(), 1, kItemTag);
            VisibleRect::relativePosition(item.getRootNode().get(), btn.get(), LAYOUT_CENTER);
            // Each place lies 83 below the one before: the offsets are -10, -93, -176 and -259.
            VisibleRect::relativePosition(
                btn.get(), recentLabel.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE,
                {0, -((filled - 1) * (kRecentButtonHeight + kRecentGap) + 10)});
        }
    }
    for (int place = filled + 1; place <= ServerMgr::MaxRecentServerCount; ++place)
        rootNode->removeChildByTag(kRecentBtnTag + place);
    if (filled > 0) {
        if (noRecentLogin) rootNode->removeChild(noRecentLogin.get(), true);
        // Clearing the pointer lets a later pass with no recent server create the entry again;
        // while it is set, no second one is added.
        noRecentLogin = nullptr;
    } else if (!noRecentLogin) {
        ServerItemNode item(ServerItemType::ServerRecommend, true);
        item.setName(word(359));
        noRecentLogin = item.getRootNode();
        noRecentLogin->setName("noRecentLogin");
        rootNode->addChild(noRecentLogin, 3);
        VisibleRect::relativePosition(noRecentLogin.get(), recentLabel.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE, {0, -10});
    }
}

void AllServerView::update() {
    updateBigArea(getAreaCount());
    // The conditional yields a separate string, so entries removed from the store during the pass
    // do not alter the text being split.
    updateRecentServer(serverMgr ? serverMgr->getRecentId() : std::string());
}

// --- counts -----------------------------------------------------------------------------------

int AllServerView::getServerCount() const {
    return serverMgr ? int(serverMgr->getServerList().size()) : 0;
}

// Rounds up without ever giving 0: 10 servers make 1 area, 11 make 2, and for 0 servers -1 / 10
// truncates to 0, which still gives 1.
int AllServerView::getAreaCount() const {
    return (getServerCount() - 1) / serverPerArea + 1;
}

// Only the last area can be partly filled: with 23 servers area 3 gets min(30, 23) - 20 = 3. An
// area past the end would come out negative, hence the lower bound of 0.
int AllServerView::areaServerCount(int area) const {
    return std::max(0,
                    std::min(area * serverPerArea, getServerCount()) - (area - 1) * serverPerArea);
}
