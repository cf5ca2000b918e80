/*
 * Builds the whole entry screen in the constructor: backdrop, server strip, enter button. The
 * server to show is chosen once while the strip is built, kept in loginServer and drawn through
 * item_. Pressing the enter button runs enterGame, which fetches the server afresh by its id and
 * passes it to ServerMgr. Touching the strip only fires an event that asks for the full list.
 */
#include "src/ui/login/SignServerView/SignServerView.h"

#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/UIFactory.h"
#include "src/utils/stringUtils.h"

using namespace yr;

namespace {
const Size kStripSize{600, 45};
constexpr float kCaptionInset = 50, kItemInset = 200;
}  // namespace

std::shared_ptr<SignServerView> SignServerView::create() {
    return std::make_shared<SignServerView>();
}

SignServerView::SignServerView() {
    viewName = "SignServerView";
    // Without a LoginWorld this stays null: no server is chosen and enterGame returns at once.
    serverMgr = LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
    // The order matters: the root gets its size first, since the children are placed against it,
    // and createLoginBtn places the strip made by createRecommendServer.
    createRootNode();
    createRecommendServer();
    createLoginBtn();
}

void SignServerView::onEnter(const Value&) {
    if (LoginGuajiMgr::Instance) LoginGuajiMgr::Instance->doStep(viewName);
}

void SignServerView::createRootNode() {
    rootNode->setContentSize(Director::getInstance().getVisibleSize());
    makeMeCenter();
    if (auto bg = createSpriteWithFileName(getLoadingBgRes())) {
        bg->setName("signServerBg");
        G_setBigScale(bg);
        rootNode->addChild(bg, -1);
        VisibleRect::relativePosition(bg.get(), rootNode.get(), LAYOUT_CENTER);
    }
}

void SignServerView::createRecommendServer() {
    strip_ = createScale9SpriteWithFrameNameAndSize(RES(Value("login_sr_hengtiao.png")), kStripSize,
                                                    Rect(1, 1, 100, 40));
    // An empty node of the same size stands in for a missing picture, so the captions, the button
    // and the item still have a parent to be placed in.
    if (!strip_) strip_ = Node::create(), strip_->setContentSize(kStripSize);
    strip_->setName("serverStrip");
    rootNode->addChild(strip_);
    // Adds one word at mid height. dx counts to the right, so the right-hand caption passes a
    // negative inset to move inwards.
    auto caption = [&](int id, int flags, float dx) {
        auto l = createLabelWithStringFontSizeColorAndDimension(std::string(Config::LoginWords[id]),
                                                                "Arial", float(FSIZE("Size5")),
                                                                FCOLOR("ColorYellow2"));
        strip_->addChild(l, 1);
        VisibleRect::relativePosition(l.get(), strip_.get(), flags | LAYOUT_CENTER_Y, {dx, 0});
    };
    caption(20001, LAYOUT_LEFT_INSIDE, kCaptionInset);
    // The button covers the whole strip at order 2, above the captions and the item at order 1,
    // and is made invisible by its opacity. A touch anywhere on the strip therefore reaches it.
    if (auto open = createButtonWithFramename(RES(Value("touming.png")), RES(Value("touming.png")),
                                              kStripSize)) {
        open->setName("changeServerBtn");
        open->setOpacity(0);
        open->setZoomOnTouchDown(false);
        strip_->addChild(open, 2);
        VisibleRect::relativePosition(open.get(), strip_.get(), LAYOUT_CENTER);
        // This handler captures nothing of the view, so unlike the enter button's it needs no
        // alive token.
        open->addHandleOfControlEvent(
            [](ControlButton*, int) {
                GlobalEventSystem->Fire(GameEvent::EVENT_SELECTALLSERVER_UI);
            },
            kControlEventTouchUpInside);
    }
    caption(20002, LAYOUT_RIGHT_INSIDE, -kCaptionInset);

    // The choice, made once: the newest recent server, else the first recommended one.
    if (serverMgr) {
        std::string recent = serverMgr->getRecentId();
        loginServer = recent.empty() ? getRecommendNode() : getRecentNode(recent);
    }
    // With no server the strip keeps its captions and its button, and only the item is left out.
    if (!loginServer) return;
    // The ServerRecent style puts the name on the left with a smaller state picture. No item
    // background is asked for, as the strip already serves as one.
    item_ = std::make_unique<ServerItemNode>(ServerItemType::ServerRecent, false);
    item_->setServerInfo(loginServer);
    auto node = item_->getRootNode();
    node->setName("signServerItem");
    strip_->addChild(node, 1, kServerItemTag);
    VisibleRect::relativePosition(node.get(), strip_.get(), LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y,
                                  {kItemInset, 0});
}

// The first recent entry only; a damaged one clears the stored recent servers.
SignServerView::ServerPtr SignServerView::getRecentNode(const std::string& recentIds) {
    // Entries are joined by "&": from "A&B" only "A" is used.
    auto pieces = stringUtils::split(recentIds, "&");
    std::optional<std::string> id;
    if (!pieces.empty()) id = ServerMgr::recentEntryId(pieces.front());
    // Reached both when the split gives no piece and when recentEntryId cannot read the first one.
    if (!id) {
        serverMgr->removeRecentServer();
        return nullptr;
    }
    return serverMgr->getServerById(Value(*id));
}

SignServerView::ServerPtr SignServerView::getRecommendNode() {
    const auto& rec = serverMgr->getRecommendServerList();
    if (rec.empty()) return nullptr;
    // The recommended entry is not returned itself; its show orders are used to look up the server
    // in ServerMgr.
    return serverMgr->getServerByShowOrder(rec.front()->getShowOrders());
}

void SignServerView::createLoginBtn() {
    btnEnterGame = createButtonWithFramename(RES(Value("common_btn_start1.png")),
                                             RES(Value("common_btn_start2.png")));
    if (!btnEnterGame) return;
    btnEnterGame->setName("enterGameBtn");
    rootNode->addChild(btnEnterGame, 1);
    VisibleRect::relativePosition(btnEnterGame.get(), rootNode.get(),
                                  LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, {0, 60});
    // The strip was added to the root earlier but gets its place only now, 30 above the button,
    // which itself stands 60 above the bottom edge.
    if (strip_)
        VisibleRect::relativePosition(strip_.get(), btnEnterGame.get(),
                                      LAYOUT_CENTER_X | LAYOUT_TOP_OUTSIDE, {0, 30});
    // The handler holds a plain this, so it asks the token first. Being weak, the token does not
    // keep the view alive.
    std::weak_ptr<bool> alive = aliveToken();
    btnEnterGame->addHandleOfControlEvent(
        [this, alive](ControlButton*, int) {
            if (!alive.expired()) enterGame();
        },
        kControlEventTouchUpInside);
}

// The shown server is looked up again by id: a new server list may have moved it to another
// address, or dropped it.
void SignServerView::enterGame() {
    if (!loginServer || !serverMgr) return;
    ServerPtr current = serverMgr->getServerById(Value(loginServer->idText()));
    // loginServer is kept when the lookup fails, so the next press searches for the same id again.
    if (!current) {
        LoginUi::current().tip(std::string(Config::LoginWords[348]));
        return;
    }
    // Pointers are compared, not contents: another object for the same id is taken over and
    // redrawn even if its values are equal.
    if (current != loginServer) {
        loginServer = current;
        if (item_) item_->setServerInfo(current);
    }
    serverMgr->handleServerLogin(current);
}
