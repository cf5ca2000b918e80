/*
 * Keeps the screen as three sibling roots: a game root for the main view and its components, a UI
 * layer for keyed views and a dialog layer for popups, tips and loading covers. A keyed view
 * passes through three maps: uiCreateList holds its creator, uiList the built view, and uiInShow a
 * record of its position and level while it is on screen. showUI moves a key through these maps,
 * hideUI takes it off again, and updateViewLevel then works out the drawing order from the
 * records. Dialog nodes have no record; they are simply centred on the dialog layer at a fixed z.
 * The main-view components form a separate stack, uis, whose last entry is the top. initAll must
 * run before the roots are used, which New takes care of.
 */
#include "src/ui/UIManager.h"

#include <algorithm>

#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/native/VisibleRect.h"
#include "src/LoginWorld.h"
#include "src/common/GameError.h"
#include "src/common/XDebug.h"
#include "src/config/ConfigMgr.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/tips/SystemTips.h"
#include "src/object/tips/SystemTipsWithItem.h"
#include "src/ui/LoadingHUD.h"
#include "src/ui/LoadingSence.h"
#include "src/ui/MessageBox.h"
#include "src/ui/MessageBoxWithEdit.h"
#include "src/ui/UIFactory.h"
#include "src/ui/utils/EditBoxDialog.h"
#include "src/ui/utils/PopupMenu.h"
#include "src/ui/utils/PromptBox/BasePromptBox.h"
#include "src/ui/utils/PromptBox/ComparePromptBox.h"
#include "src/ui/utils/PromptBox/DescribePromptBox.h"
#include "src/ui/utils/PromptBox/EquipDescribePromptBox.h"
#include "src/ui/utils/PromptBox/WeaponComparePromptBox.h"

using namespace yr;

// Does not own the manager; the unique_ptr inside owner() does.
UIManager* UIManager::Instance = nullptr;

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::unique_ptr<UIManager>& owner() {
    static std::unique_ptr<UIManager> m;
    return m;
}

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}

constexpr const char* kPosLeft = "pos_left";
// Shared by the slides of place and moveRoot, so that starting one can stop the other on the same
// root.
constexpr int kAnimTag = 0x5E1;

// A position is either a number or this one string, so both kinds of Value have to be told apart
// before asInt is used.
bool isPosLeft(const Value& v) {
    return v.isString() && v.asString() == kPosLeft;
}

void fireViewEvent(const char* name, const std::string& key) {
    // Silent when the event name is unknown or no event system exists yet, so views can be shown
    // and hidden without either.
    if (!GameEvent::lookup(name) || !GlobalEventSystem) return;
    GlobalEventSystem->Fire(std::string(name), {Value(key)});
}
}  // namespace

UIManager::UIManager() {
    Instance = this;
    SceneUI::setCurrent(this);
    setMessageBoxMaker(&MessageBox::open);
}

UIManager::~UIManager() {
    loadingHUD.reset();
    loadingScene.reset();
    popupMenu.reset();
    tips.reset();
    // The helpers that put nodes on the roots go first, while the root nodes are still held by
    // this object.
    itemTips_.clear();
    for (auto& [key, view] : uiList)
        if (view && view->rootNode && view->rootNode->getParent())
            view->rootNode->removeFromParentAndCleanup(true);
    uiList.clear();
    uiInShow.clear();
    if (m_pDialogRootNode) {
        // Walks a copy of the child list, so a release that changes the layer's children cannot
        // upset the loop.
        for (auto& c : std::vector<Node::Ptr>(m_pDialogRootNode->getChildren()))
            LoginBaseUI::releaseKeptByRoot(c.get());
    }
    if (SceneUI::current() == this) SceneUI::setCurrent(nullptr);
    setMessageBoxMaker(nullptr);
    // New constructs the replacement before the old manager is destroyed, so Instance may already
    // point at the new one and must then be left alone.
    if (Instance == this) Instance = nullptr;
}

UIManager* UIManager::New() {
    // The constructor only publishes the pointers; the roots come from initAll, so nothing may use
    // them between these two calls.
    owner() = std::make_unique<UIManager>();
    owner()->initAll();
    return owner().get();
}

// Does nothing when no manager exists; otherwise the destructor clears Instance as well.
void UIManager::destroy() {
    owner().reset();
}

void UIManager::initAll() {
    Size v = visibleSize();
    m_pGameRootNode = Node::create();
    m_pGameRootNode->setContentSize(v);
    m_pUIRootNode = Layer::create();
    m_pUIRootNode->setContentSize(v);
    m_pUIRootNode->setTouchEnabled(true);
    // The layer answers true to a touch while at least one keyed view is shown and false when
    // uiInShow is empty. Nodes added through showWnd do not count, as they have no record.
    m_pUIRootNode->registerScriptTouchHandler(
        [this](const std::string&, float, float) { return !uiInShow.empty(); }, false, 0, true);
    m_pDialogRootNode = Layer::create();
    m_pDialogRootNode->setContentSize(v);
    uiCreateList.clear();
    uiList.clear();
    uiInShow.clear();
    maxUILevel = 0;
}

TipsManager* UIManager::tipsManager() {
    // The world's manager is asked for on each call, so tips move over to it as soon as it exists.
    // The private one is a fallback, built on first need and kept from then on.
    if (LoginWorld::Instance && LoginWorld::Instance->getTipsManager())
        return LoginWorld::Instance->getTipsManager();
    if (!ownTips_) ownTips_ = std::make_unique<TipsManager>();
    return ownTips_.get();
}

// ---- registry

void UIManager::registerUI(const std::string& key, Creator creator) {
    // The first creator registered under a key wins and later ones are ignored, which lets callers
    // such as showPromptBox register on each call.
    if (uiCreateList.count(key)) return;
    uiCreateList[key] = std::move(creator);
    // Preloading is read from viewConfig at this moment, so the setting has to be there before the
    // key is registered.
    if (isPreload(key)) createUI(key);
}

// Builds a view even if the key already has one and replaces that entry, so callers look in uiList
// first. An unknown key, an empty creator or a creator that yields nothing gives nullptr and
// leaves uiList as it was.
LoginBaseUI::Ptr UIManager::createUI(const std::string& key) {
    auto it = uiCreateList.find(key);
    if (it == uiCreateList.end() || !it->second) return nullptr;
    LoginBaseUI::Ptr view = it->second();
    if (view) uiList[key] = view;
    return view;
}

LoginBaseUI::Ptr UIManager::getViewByName(const std::string& key) const {
    auto it = uiList.find(key);
    return it == uiList.end() ? nullptr : it->second;
}

bool UIManager::isShowing(const std::string& key) const {
    return uiInShow.count(key) != 0;
}

// Gives nullopt for a view that is not on screen, which callers can tell apart from a stored
// position.
std::optional<Value> UIManager::getViewPositon(const std::string& key) const {
    auto it = uiInShow.find(key);
    if (it == uiInShow.end()) return std::nullopt;
    return it->second.pos;
}

Node::Ptr UIManager::getUIByTag(int tag) const {
    return m_pUIRootNode->getChildByTag(tag);
}
Node::Ptr UIManager::getDialogUIByTag(int tag) const {
    return m_pDialogRootNode->getChildByTag(tag);
}

bool UIManager::isDeleteOnExit(const std::string& key) const {
    // Uses find rather than operator[], so asking about a key never adds a config entry; a key
    // without one counts as false.
    auto it = viewConfig.find(key);
    return it != viewConfig.end() && it->second.deleteOnExit;
}
void UIManager::setDeleteOnExit(const std::string& key, bool flag) {
    viewConfig[key].deleteOnExit = flag;
}
bool UIManager::isPreload(const std::string& key) const {
    auto it = viewConfig.find(key);
    return it != viewConfig.end() && it->second.preload;
}

// ---- view stack

void UIManager::showUI(const std::string& key, const Value& option, const Value& arg) {
    XDEBUG("ui", "UIManager:showUI(", key);
    auto shown = uiInShow.find(key);
    if (shown != uiInShow.end()) {
        LoginBaseUI::Ptr view = shown->second.obj;
        if (view->hasOnEnter()) view->onEnter(arg);
        return;
    }
    // The other views go before this one is placed. hideAllUI does not relayer, which is left to
    // the updateViewLevel call below.
    if (option.isNumber() && option.asInt() == int(E_ShowOption::eRejectOther)) hideAllUI();
    LoginBaseUI::Ptr view = getViewByName(key);
    if (!view) view = createUI(key);
    if (!view || !view->getRootNode()) {
        XDEBUG("ui", "UIManager:showUI fail!!!", key);
        return;
    }
    std::shared_ptr<Layer> root = view->getRootNode();
    // A cached root may still hang under another parent and must be detached before addChild;
    // cleanup is off because the node is used again at once.
    if (root->getParent()) root->removeFromParentAndCleanup(false);
    m_pUIRootNode->addChild(root);
    ViewRecord record{view, Value(), 0};
    place(view, option, record);
    // The record is stored and layered before onEnter, so the hook already finds the view shown
    // and can hide or move it.
    uiInShow[key] = record;
    updateViewLevel();
    if (view->hasOnEnter()) {
        view->onEnter(arg);
        fireViewEvent("EventOnEnterView", key);
    }
}

// Stores the position and level in the record and moves the root (already in the view stack).
void UIManager::place(const LoginBaseUI::Ptr& view, const Value& option, ViewRecord& record) {
    Node* root = view->getRootNode().get();
    float w = root->getContentSize().width * root->getScaleX();
    // Levels come from a counter that hiding does not lower, so a newly placed view gets a higher
    // level than the views already shown.
    record.level = maxUILevel++;
    // The root may be a reused one with an earlier slide still attached, which would go on moving
    // it away from the new position.
    root->stopActionByTag(kAnimTag);
    auto centre = [&](Vec2 off) {
        VisibleRect::relativePosition(root, m_pUIRootNode.get(), LAYOUT_CENTER, off, false);
    };
    auto slide = [&](float dx) {
        // MoveBy is relative, so centre() has to set the starting point first. With a scaled width
        // of 400, eMove2Left starts centred and ends 200 to the left, the same spot eLeft takes at
        // once.
        auto seq = Sequence::create(DelayTime::create(0.03f), MoveBy::create(0.25f, Vec2(dx, 0)));
        seq->setTag(kAnimTag);
        root->runAction(seq);
    };
    if (isPosLeft(option)) {
        record.pos = Value(kPosLeft);
        VisibleRect::relativePosition(root, m_pUIRootNode.get(),
                                      LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y, Vec2(10, 0));
        return;
    }
    int opt = option.isNumber() ? int(option.asInt()) : 0;
    switch (opt) {
        case int(E_ShowOption::eMove2Left):
            // The record holds where the slide will end, not where the view starts, so layering
            // counts the side as taken from the beginning.
            record.pos = Value(int(E_ViewPos::eLeft));
            centre({});
            slide(-w / 2);
            break;
        case int(E_ShowOption::eMove2Right):
            record.pos = Value(int(E_ViewPos::eRight));
            centre({});
            slide(w / 2);
            break;
        case int(E_ShowOption::eLeft):
            record.pos = Value(int(E_ViewPos::eLeft));
            centre(Vec2(-w / 2, 0));
            break;
        case int(E_ShowOption::eRight):
            record.pos = Value(int(E_ViewPos::eRight));
            centre(Vec2(w / 2, 0));
            break;
        default:  // eRejectOther, eMiddle and any other value
            record.pos = Value(int(E_ViewPos::eMiddle));
            centre({});
            break;
    }
}

// Splits the shown views into live ones, which keep their level as z, and covered ones, which get
// negative z below them. Going from the newest down, each live view uses up its left, middle or
// right mark. Once the middle or both sides are used, the rest are covered. Example: left at level
// 7, right at 5 and middle at 3 get z 7, 5 and -1.
void UIManager::updateViewLevel() {
    std::vector<const ViewRecord*> order;
    for (auto& [key, rec] : uiInShow) order.push_back(&rec);
    // Newest first, because a view is covered by those shown after it.
    std::sort(order.begin(), order.end(),
              [](const ViewRecord* a, const ViewRecord* b) { return a->level > b->level; });
    std::vector<int> freeMarks = {int(E_ViewPos::eLeft), int(E_ViewPos::eMiddle),
                                  int(E_ViewPos::eRight)};
    auto isFree = [&](int m) {
        return std::find(freeMarks.begin(), freeMarks.end(), m) != freeMarks.end();
    };
    int below = 0;
    for (const ViewRecord* rec : order) {
        Node* root = rec->obj->getRootNode().get();
        bool live = isFree(int(E_ViewPos::eMiddle)) && freeMarks.size() > 1;
        if (live) {
            // A "pos_left" view has a string position and uses up no mark, so it does not by
            // itself cover the views below it.
            if (rec->pos.isNumber()) {
                int mark = int(rec->pos.asInt());
                freeMarks.erase(std::remove(freeMarks.begin(), freeMarks.end(), mark),
                                freeMarks.end());
            }
            root->setLocalZOrder(rec->level);
        } else {
            // Counts down as the loop goes to older views, so covered views keep their order among
            // themselves: -1 for the newest, then -2 and so on.
            root->setLocalZOrder(--below);
        }
    }
}

// Hides one view without relayering, so callers can hide several and relayer once. A view that was
// built but is not shown skips the exit hook and can still be dropped from uiList if it is marked
// delete on exit.
void UIManager::hideOne(const std::string& key) {
    XDEBUG("ui", "UIManager:hideUI", key);
    LoginBaseUI::Ptr view = getViewByName(key);
    if (!view) return;
    Node::Ptr root = view->getRootNode();  // the view may drop its root in its exit callback
    auto shown = uiInShow.find(key);
    if (shown != uiInShow.end() && root) {
        LoginBaseUI::Ptr keep = view;
        // The record goes before onExit runs, so the hook sees the view as hidden and a showUI
        // from inside it takes the full path instead of the already-shown one.
        uiInShow.erase(shown);
        if (view->hasOnExit()) {
            view->onExit();
            fireViewEvent("EventOnExitView", key);
        }
        // If the hook showed the same view again, its root belongs on the layer now and must stay
        // there.
        if (root->getParent() && !isShownAs(key, view)) root->removeFromParentAndCleanup(false);
    }
    // The exit hook may have shown the view again, or put another view under the key.
    auto still = uiList.find(key);
    // Compares the object as well as the key, so a different view stored under this key by the
    // hook is not erased in its place.
    if (still != uiList.end() && still->second == view && !isShownAs(key, view) &&
        isDeleteOnExit(key))
        uiList.erase(still);
}

bool UIManager::isShownAs(const std::string& key, const LoginBaseUI::Ptr& view) const {
    auto it = uiInShow.find(key);
    return it != uiInShow.end() && it->second.obj == view;
}

void UIManager::hideUI(const std::string& key) {
    hideOne(key);
    updateViewLevel();
}

void UIManager::hideAllUI() {
    // The keys are copied first because hideOne erases from uiInShow. A view that an exit hook
    // shows under a key outside this copy therefore stays up.
    std::vector<std::string> keys;
    for (auto& [key, rec] : uiInShow) keys.push_back(key);
    for (const auto& key : keys) hideOne(key);
}

// The remaining views are relayered, so a released top view leaves the one below it live.
void UIManager::releaseUI(const std::string& key) {
    LoginBaseUI::Ptr view = getViewByName(key);
    if (!view) return;
    auto shown = uiInShow.find(key);
    if (shown != uiInShow.end()) {
        uiInShow.erase(shown);
        if (view->hasOnExit()) view->onExit();
        Node::Ptr root = view->getRootNode();
        if (root && root->getParent()) root->removeFromParentAndCleanup(false);
    }
    uiList.erase(key);
    updateViewLevel();
}

void UIManager::releaseAllUI() {
    std::vector<std::string> keys;
    // "SettingView" is passed over and keeps its built view, even while it is on screen. Keys are
    // collected first since releaseUI erases from uiList.
    for (auto& [key, v] : uiList)
        if (key != "SettingView") keys.push_back(key);
    for (const auto& key : keys) releaseUI(key);
}

// Finds the target by really placing the root there and reading the position back. For an animated
// move the root is then put back where it was and slides over; otherwise it simply stays at the
// target.
void UIManager::moveRoot(const Node::Ptr& root, const Value& pos, bool animated) {
    Vec2 before = root->getPosition();
    float w = root->getContentSize().width * root->getScaleX();
    Vec2 off;
    if (isPosLeft(pos)) {
        VisibleRect::relativePosition(root.get(), m_pUIRootNode.get(),
                                      LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y, Vec2(10, 0));
    } else {
        int p = pos.isNumber() ? int(pos.asInt()) : int(E_ViewPos::eMiddle);
        if (p == int(E_ViewPos::eLeft)) off = Vec2(-w / 2, 0);
        if (p == int(E_ViewPos::eRight)) off = Vec2(w / 2, 0);
        VisibleRect::relativePosition(root.get(), m_pUIRootNode.get(), LAYOUT_CENTER, off, false);
    }
    Vec2 target = root->getPosition();
    // An older slide would pull against the new one. As MoveTo aims at an absolute point,
    // interrupting a slide halfway does not shift where the view ends up.
    root->stopActionByTag(kAnimTag);
    if (!animated) return;
    root->setPosition(before);
    auto seq = Sequence::create(DelayTime::create(0.03f), MoveTo::create(0.25f, target));
    seq->setTag(kAnimTag);
    root->runAction(seq);
}

void UIManager::moveViewByName(const std::string& key, const Value& pos,
                               std::optional<bool> animated) {
    auto it = uiInShow.find(key);
    // A view that is not shown, or already has this position, is left alone, so repeated calls do
    // not restart the slide.
    if (it == uiInShow.end() || it->second.pos == pos) return;
    it->second.pos = pos;
    moveRoot(it->second.obj->getRootNode(), pos, animated.value_or(true));
    // The level is unchanged, but the view now takes up another mark, which can uncover or cover
    // older views.
    updateViewLevel();
}

// ---- dialog layer

void UIManager::showDialog(const Node::Ptr& node, int z, std::optional<Vec2> offset) {
    // A node that already has a parent is ignored, so showing a dialog twice neither moves it nor
    // changes its z. Within this class the loading label uses z 0, the spinner, cover and popup
    // menu 1, tips 2 and the text list 10.
    if (!node || node->getParent()) return;
    m_pDialogRootNode->addChild(node, z);
    VisibleRect::relativePosition(node.get(), m_pDialogRootNode.get(), LAYOUT_CENTER,
                                  offset.value_or(Vec2()));
}

void UIManager::hideDialog(const Node::Ptr& node) {
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

// Every dialog is taken off; boxes that own themselves are destroyed without their callback.
void UIManager::hideAllDialog() {
    // The copy holds a reference to each node, so the roots stay alive after removal until
    // releaseKeptByRoot has been called for them.
    std::vector<Node::Ptr> children = m_pDialogRootNode->getChildren();
    for (auto& c : children) c->removeFromParentAndCleanup(true);
    for (auto& c : children) LoginBaseUI::releaseKeptByRoot(c.get());
    clearSystemTips();
    hideLoadingHUD();
    itemTips_.clear();
}

// Empties all three roots but leaves uiList alone, so hidden views not marked delete on exit can
// be shown again. With detach the roots also leave the scene; cleanup is off because this object
// keeps them for later use.
void UIManager::clear(bool detach) {
    hideAllUI();
    hideAllDialog();
    m_pGameRootNode->removeAllChildren(true);
    gameMainView.reset();
    uis.clear();
    if (detach) {
        for (Node* n : {static_cast<Node*>(m_pUIRootNode.get()), m_pGameRootNode.get(),
                        static_cast<Node*>(m_pDialogRootNode.get())})
            if (n->getParent()) n->removeFromParentAndCleanup(false);
    }
}

// ---- tips

void UIManager::showSystemTips(const std::optional<TipsMessage>& msg, std::optional<int> kind,
                               std::optional<float> fontSize, std::optional<float> duration,
                               std::optional<Size> viewSize) {
    if (!msg) return;
    // Plain text becomes a single white word. Even an empty text makes one word, so the check
    // below drops just messages with an empty word list.
    std::vector<TipWord> words =
        msg->isText ? std::vector<TipWord>{{msg->text, Config::FontColor.at("ColorWhite1")}}
                    : msg->words;
    if (words.empty()) return;
    TipsRecord rec;
    rec.type = kind;
    rec.msg = std::move(words);
    rec.fontsize = fontSize.value_or(float(FSIZE("Size3")));
    rec.duration = duration.value_or(2.0f);
    rec.viewsize = viewSize.value_or(Size(0, 20));
    // One SystemTips object serves successive messages until clearSystemTips; each further call
    // queues a record, and showDialog does nothing while the root is still attached.
    if (!tips) tips = std::make_unique<SystemTips>(kind);
    tipsManager()->insertTips(rec);
    showDialog(tips->getRootNode(), 2, Vec2(0, 34));
}

void UIManager::clearSystemTips() {
    if (!tips) return;
    tips->getRootNode()->removeAllChildren(true);
    tips.reset();
}

void UIManager::ShowTipsWithItem(const std::string& itemRefId, int count) {
    // Item tips that have left the screen are freed here, on the next pickup. This must come
    // before the new one is added, since it has no parent until showDialog.
    itemTips_.erase(std::remove_if(itemTips_.begin(), itemTips_.end(),
                                   [](const auto& t) { return !t->getRootNode()->getParent(); }),
                    itemTips_.end());
    itemTips_.push_back(std::make_unique<SystemTipsWithItem>(itemRefId, count));
    showDialog(itemTips_.back()->getRootNode(), 2, Vec2(0, 34));
    if (GlobalEventSystem) GlobalEventSystem->Fire(std::string(GameEvent::EventPickLootItem));
}

// ---- spinner, loading tips, cover

LoadingHUD* UIManager::showLoadingHUD(float delay, const Node::Ptr& parent,
                                      std::function<void()> onEnd, std::optional<Rect> touchArea) {
    hideLoadingHUD();
    loadingHUD = std::make_unique<LoadingHUD>();
    loadingHUD->setDelay(delay);
    if (onEnd) loadingHUD->setHideFunction(std::move(onEnd));
    if (parent) {
        parent->addChild(loadingHUD->getRootNode());
        VisibleRect::relativePosition(loadingHUD->getRootNode().get(), parent.get(), LAYOUT_CENTER);
        loadingHUD->setTouchArea(touchArea);
    } else {
        showDialog(loadingHUD->getRootNode(), 1);
    }
    // Comes last, once the delay, the hide function and the parent are in place.
    loadingHUD->show();
    return loadingHUD.get();
}

void UIManager::hideLoadingHUD() {
    loadingHUD.reset();
}

// The duration goes to the spinner as its delay. The label gets no timer here and stays until
// hideLoadingTips or a clearing of the dialog layer.
void UIManager::showLoadingTips(const std::string& text, float duration) {
    hideLoadingTips();
    tipsLabel =
        createLabelWithStringFontSizeColorAndDimension(text, "Arial", 30, FCOLOR("ColorWhite1"));
    showDialog(tipsLabel, 0);
    // The spinner was centred like the label, so it is moved by -100 in y to keep the two from
    // overlapping.
    if (LoadingHUD* hud = showLoadingHUD(duration))
        VisibleRect::relativePosition(hud->getRootNode().get(), m_pDialogRootNode.get(),
                                      LAYOUT_CENTER, Vec2(0, -100));
}

void UIManager::hideLoadingTips() {
    if (tipsLabel && tipsLabel->getParent()) tipsLabel->removeFromParentAndCleanup(true);
    tipsLabel = nullptr;
    hideLoadingHUD();
}

void UIManager::showLoadingSence(float delay) {
    log("UIManager:showLoadingSence delay=" + Value(delay).toString());
    // Assigning directly would build the new cover while the old one still exists; the reset makes
    // sure the old one is gone first.
    loadingScene.reset();
    loadingScene = std::make_unique<LoadingSence>();
    loadingScene->setDelay(delay);
    showDialog(loadingScene->getRootNode(), 1);
    loadingScene->show();
}

void UIManager::hideLoadingSence() {
    log("UIManager:hideLoadingSence");
    if (loadingScene && loadingScene->getRootNode()) {
        loadingScene->bRemove = true;
        loadingScene->removeLoadingSence();
    }
    loadingScene.reset();
}

// ---- other dialogs

void UIManager::showMsgBoxWithEdit(
    const std::optional<std::string>& title, const Value& arg,
    std::function<void(const Value&, const std::string&, int)> notify,
    const std::optional<std::vector<MsgButton>>& buttons,
    const std::optional<std::string>& editText, std::optional<float> editTextSize) {
    LoginBaseUI::Ptr view = getViewByName("MessageBoxWithEdit");
    if (!view) view = createUI("MessageBoxWithEdit");
    // Casting a null pointer gives null, so a missing creator and a view of another type both end
    // in the log line below.
    auto* box = dynamic_cast<MessageBoxWithEdit*>(view.get());
    if (!box) {
        log("UIManager:showMsgBoxWithEdit: MessageBoxWithEdit is not registered");
        return;
    }
    // The box is kept in uiList and used again, so each call sets title, text, buttons and
    // callback anew before showing it; layout() follows once the contents are known.
    box->initView(title.value_or(""));
    if (editText)
        box->setEditWord(*editText, editTextSize);
    else
        box->reset();
    box->setBtns(buttons);
    box->setNotify(arg, std::move(notify));
    box->layout();
    showUI("MessageBoxWithEdit", E_ShowOption::eMiddle);
}

void UIManager::showEditBox(const Value& arg, EditNotify notify, const Value& num,
                            const std::optional<std::string>& title,
                            std::optional<long long> minNum, std::optional<long long> maxNum) {
    // A wrong call is treated as an error of the caller and raised, while an unregistered dialog
    // below is just logged.
    if (!num.isNumber() || !notify || arg.isNil())
        raiseError(
            "Fatal error! UIManager:showEditBox type(num) ~= number or notify == nil or arg == "
            "nil");
    LoginBaseUI::Ptr view = getViewByName("EditBoxDialog");
    if (!view) view = createUI("EditBoxDialog");
    auto* dlg = dynamic_cast<EditBoxDialog*>(view.get());
    if (!dlg) {
        log("UIManager:showEditBox: EditBoxDialog is not registered");
        return;
    }
    dlg->setNum(num.asInt());
    dlg->setTitleText(title);
    dlg->setNotify(arg, std::move(notify));
    dlg->setRange(minNum, maxNum);
    showUI("EditBoxDialog", E_ShowOption::eMiddle);
}

void UIManager::showPopupMenu(Size size, const std::vector<PopupMenuItem>& items,
                              const Node::Ptr& parent, Vec2 point) {
    // The old menu is destroyed before the new one is created, so two are never held at once.
    popupMenu.reset();
    popupMenu = PopupMenu::create();
    popupMenu->initWithSize(size);
    popupMenu->setItems(items);
    if (parent) {
        parent->addChild(popupMenu->getRootNode());
        VisibleRect::relativePosition(popupMenu->getRootNode().get(), parent.get(),
                                      LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE, point);
    } else {
        showDialog(popupMenu->getRootNode(), 1);
    }
}

void UIManager::hidePopupMenu() {
    if (!popupMenu) return;
    popupMenu->removePopupMenu();
    popupMenu.reset();
}

BasePromptBox* UIManager::showPromptBox(const std::string& key, const Value& kind,
                                        bool showButton) {
    if (!kind.isNumber())
        raiseError("Fatal error! UIManager:showPromptBox type(boxType) ~= number");
    static const std::map<int, Creator> kinds = {
        {1, [] { return LoginBaseUI::Ptr(DescribePromptBox::create()); }},
        {2, [] { return LoginBaseUI::Ptr(ComparePromptBox::create()); }},
        {3, [] { return LoginBaseUI::Ptr(WeaponComparePromptBox::create()); }},
        {4, [] { return LoginBaseUI::Ptr(EquipDescribePromptBox::create()); }},
    };
    // A number not held as an integer is refused like an unknown kind, rather than being cut down
    // to a valid one.
    auto it = kind.isInt() ? kinds.find(int(kind.asInt())) : kinds.end();
    if (it == kinds.end()) raiseError("Fatal error! UIManager:showPromptBox boxType Illegal ");
    registerUI(key, it->second);
    showUI(key, E_ShowOption::eLeft);
    auto* box = dynamic_cast<BasePromptBox*>(getViewByName(key).get());
    if (!box) return nullptr;
    // Overrides the place showUI chose with one 20 from the left edge. eLeft starts no slide that
    // would disturb this, and the record still says left, so layering treats the box as a left
    // view.
    VisibleRect::relativePosition(box->getRootNode().get(), m_pUIRootNode.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y, Vec2(20, 0));
    // Hiding the box therefore drops it from uiList, and the raw pointer returned here must not be
    // used after that unless the caller holds the view some other way.
    setDeleteOnExit(key, true);
    box->setViewName(key);
    box->setBeShowBtn(showButton);
    return box;
}

void UIManager::showTextList(const std::vector<std::string>& texts) {
    auto view = std::make_shared<LoginBaseUI>();
    Size frame = view->initFullScreen();
    Size listSize(frame.width - 20, frame.height - 100);
    std::vector<Node::Ptr> labels;
    for (const auto& t : texts) {
        log(t);
        labels.push_back(createLabelWithStringFontSizeColorAndDimension(
            t, "Arial", float(FSIZE("Size4")), FCOLOR("ColorYellow5")));
    }
    auto container = Node::create();
    container->setContentSize(listSize);
    G_layoutContainerNode(container, labels, 5);
    auto scroll = createScrollViewWithSize(listSize);
    scroll->setDirection(kYRScrollViewDirectionVertical);
    scroll->setContainer(container);
    // Read back from the container after the labels are laid out, as its size may then differ from
    // listSize.
    scroll->setContentSize(container->getContentSize());
    scroll->setContentOffset(scroll->minContainerOffset(), false);
    view->getRootNode()->addChild(scroll, 5);
    VisibleRect::relativePosition(scroll.get(), view->getRootNode().get(), LAYOUT_CENTER);
    // This view is under no key in uiList, so its root has to keep it alive once the local pointer
    // is gone; hideAllDialog releases it.
    LoginBaseUI::keepAliveByRoot(view);
    showDialog(view->getRootNode(), 10);
}

// ---- main-view stack

void UIManager::showGameRootNode(const std::optional<std::string>& name,
                                 const std::function<std::shared_ptr<MainView>()>& create,
                                 const std::vector<ComponentCreator>& components) {
    if (!name) return;
    m_pGameRootNode->removeAllChildren(true);
    gameMainView.reset();
    uis.clear();
    gameMainView = create ? create() : std::make_shared<MainView>();
    if (!gameMainView) return;
    // show() hangs each component on the main view's root, so that root joins the scene complete.
    for (const auto& c : components) show(c);
    m_pGameRootNode->addChild(gameMainView->root);
}

std::shared_ptr<UIManager::MainComponent> UIManager::show(const ComponentCreator& component,
                                                          const std::vector<Value>& args) {
    if (!gameMainView) raiseError("Make sure mainview created");
    std::vector<Value> callArgs;
    if (!args.empty()) {
        // Arguments are preceded by a nil value: one argument 5 arrives as {nil, 5}, while a call
        // without arguments passes an empty list.
        callArgs.push_back(Value());
        callArgs.insert(callArgs.end(), args.begin(), args.end());
    }
    auto inst = component ? component(callArgs) : nullptr;
    if (!inst) return nullptr;
    // The creator is stored beside the instance so that reopenUI can build the component again.
    uis.emplace_back(inst, component);
    if (auto r = inst->getRootNode()) gameMainView->root->addChild(r);
    gameMainView->byType[inst->getType()] = inst;
    return inst;
}

// Searches from the bottom of the stack, so with several components of one type the oldest is
// returned.
std::shared_ptr<UIManager::MainComponent> UIManager::getUIByType(const std::string& type) const {
    for (auto& [inst, make] : uis)
        if (inst->getType() == type) return inst;
    return nullptr;
}

std::shared_ptr<UIManager::MainComponent> UIManager::getTopUI() const {
    return uis.empty() ? nullptr : uis.back().first;
}

void UIManager::closeUI(const std::shared_ptr<MainComponent>& component) {
    if (!component) {
        log("No close ui close");
        return;
    }
    for (auto it = uis.begin(); it != uis.end(); ++it) {
        if (it->first != component) continue;
        // Erasing invalidates the iterator, so the instance is copied out first and the loop is
        // left straight after the removal.
        auto inst = it->first;
        uis.erase(it);
        if (auto r = inst->getRootNode(); r && r->getParent()) r->removeFromParentAndCleanup(true);
        if (gameMainView) gameMainView->byType.erase(inst->getType());
        return;
    }
}

void UIManager::closeTopUI() {
    closeUI(getTopUI());
}
void UIManager::closeUIByType(const std::string& type) {
    closeUI(getUIByType(type));
}

void UIManager::reopenUI(const std::shared_ptr<MainComponent>& component) {
    if (!component) return;
    std::string type = component->getType();
    log("reopen type:" + type);
    ComponentCreator make;
    for (auto& [inst, m] : uis)
        if (inst->getType() == type) {
            // Copied because closing erases the stack entry that holds the creator. The component
            // is then rebuilt without arguments and lands on top of the stack, wherever it was
            // before.
            make = m;
            break;
        }
    closeUIByType(type);
    if (make) show(make);
}

void UIManager::reopen() {
    reopenUI(getTopUI());
}

// Each pass removes one entry, from the top down, so the loop ends with an empty stack.
void UIManager::closeAllUI() {
    while (!uis.empty()) closeTopUI();
}

// Puts a bare node on the UI layer without a record: it gets no level, and hideAllUI does not
// touch it, so it has to be taken off with hideWnd.
void UIManager::showWnd(const Node::Ptr& node) {
    if (node && !node->getParent()) m_pUIRootNode->addChild(node);
}

void UIManager::hideWnd(const Node::Ptr& node) {
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}
