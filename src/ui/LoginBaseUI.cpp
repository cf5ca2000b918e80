/*
 * Builds the shell shared by the views: a root layer carrying the frame pieces, and a content node
 * for the widgets. The standard frame builders size the root first, then fit the content node,
 * background and buttons to it, since those are placed against the root. A press on the standard
 * close button asks onCloseBtnClick and then runs close, which has the UI manager hide the view.
 * Touch and button handlers capture a bare this together with the alive token, and the destructor
 * expires that token before it takes the nodes apart.
 */
#include "src/ui/LoginBaseUI.h"

#include <cstdlib>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/VisibleRect.h"
#include "src/common/GlobalFlags.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {
constexpr float kTitleBarHeight = 48;
constexpr float kTitleMargin = 21;
// Taken off the root's size to get the content node's: a root of 874 by 564 leaves 832 by 495.
const Size kContentLess{42, 69};

Size visibleSize() {
    return Director::getInstance().getVisibleSize();
}
void rel(Node* n, const Node* target, int flags, Vec2 offset = {}) {
    VisibleRect::relativePosition(n, target, flags, offset);
}
}  // namespace

LoginBaseUI::LoginBaseUI() {
    rootNode = Layer::create();
    rootNode->setContentSize(visibleSize());
    rootNode->setTouchEnabled(true);
    contentNode = Node::create();
    contentNode->setContentSize(visibleSize());
    rootNode->addChild(contentNode, 2);
    // Called from the constructor, this runs the base version even if a subclass overrides it. The
    // touchHandler call inside the lambda happens later and does reach the subclass.
    registerScriptTouchHandler();
}

LoginBaseUI::~LoginBaseUI() {
    expireAliveToken();
    if (rootNode) {
        rootNode->unregisterScriptTouchHandler();
        // The root may outlive the view until the end of the frame, so what it carries is dropped
        // now.
        rootNode->userData().reset();
        // Detached now, freed at the end of the frame: a box closed from its own button's
        // callback keeps that button alive until the callback has returned.
        if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
        Director::getInstance().releaseLater(rootNode);
    }
}

void LoginBaseUI::registerScriptTouchHandler() {
    std::weak_ptr<bool> alive = aliveToken();
    rootNode->registerScriptTouchHandler(
        [this, alive](const std::string& event, float x, float y) {
            // Checked before anything else, because this may no longer point to a live view.
            if (alive.expired()) return false;
            return touchHandler(event, x, y);
        },
        false, UIPriority::View, true);
}

bool LoginBaseUI::touchHandler(const std::string&, float x, float y) {
    if (!rootNode || !rootNode->isVisible() || !rootNode->getParent()) return false;
    // The bounding box is in the parent's coordinates, so the point is converted to the parent's
    // space and not to the root's own.
    Vec2 p = rootNode->getParent()->convertToNodeSpace(Vec2(x, y));
    return rootNode->getBoundingBox().containsPoint(p);
}

void LoginBaseUI::keepAliveByRoot(const Ptr& view) {
    // Makes a deliberate cycle: the view owns its root and the root's user data owns the view.
    // Neither is freed until that user data is reset.
    if (view && view->rootNode) view->rootNode->userData() = view;
}

void LoginBaseUI::releaseKeptByRoot(Node* root) {
    if (!root || !root->userData().has_value()) return;
    // User data of another type belongs to someone else and is left alone; the cast below would
    // throw on it.
    if (root->userData().type() != typeid(Ptr)) return;
    // Without this copy the reset could destroy the view in the middle of its work, and the view's
    // destructor resets the same user data again.
    Ptr keep = std::any_cast<Ptr>(root->userData());  // dies after the reset below returns
    root->userData().reset();
}

void LoginBaseUI::addChild(const Node::Ptr& node, std::optional<int> z, std::optional<int> tag) {
    if (!node) {
        logNilChild("LoginBaseUI:addChild");
        return;
    }
    // Without a z the node keeps the order it already has.
    contentNode->addChild(node, z ? *z : node->getLocalZOrder());
    if (tag) node->setTag(*tag);
}

void LoginBaseUI::removeChild(const Node::Ptr& node) {
    // The parent check leaves a node alone that has since moved elsewhere.
    if (node && node->getParent() == contentNode.get()) contentNode->removeChild(node.get(), true);
}

void LoginBaseUI::removeFromRootNode(const Node::Ptr& node) {
    if (node && node->getParent() == rootNode.get()) rootNode->removeChild(node.get(), true);
}

void LoginBaseUI::makeMeCenter() {
    Size v = visibleSize(), r = rootNode->getContentSize();
    // A root of 874 by 564 on a visible size of 960 by 640 goes to (43, 38).
    rootNode->setPosition((v.width - r.width) / 2, (v.height - r.height) / 2);
}

void LoginBaseUI::setVisiableCloseBtn(bool shown) {
    if (btnClose) btnClose->setVisible(shown);
}

void LoginBaseUI::updateContentNode() {
    Size r = rootNode->getContentSize();
    contentNode->setContentSize(Size(r.width - kContentLess.width, r.height - kContentLess.height));
    rel(contentNode.get(), rootNode.get(), LAYOUT_CENTER_X);
    // Of the 69 taken off the height, 48 lie above the content node, which leaves 21 below it.
    rel(contentNode.get(), rootNode.get(), LAYOUT_TOP_INSIDE, Vec2(0, -kTitleBarHeight));
}

void LoginBaseUI::SetSize(Size size) {
    rootNode->setContentSize(size);
    updateContentNode();
    // viewSize records the content node's size, not the size passed in: 874 by 564 gives 832 by
    // 495.
    viewSize = contentNode->getContentSize();
    if (titleBg && background) {
        rel(titleBg.get(), background.get(), LAYOUT_CENTER_X);
        rel(titleBg.get(), background.get(), LAYOUT_TOP_INSIDE, Vec2(0, -6));
    }
    if (btnClose && background) {
        rel(btnClose.get(), background.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE,
            Vec2(-12, -12));
    }
}

void LoginBaseUI::init(std::optional<Size> size, std::optional<Vec2> pos) {
    // Only a given size is multiplied by the UI scale; the visible size is used as it is.
    initScaled(size ? VisibleRect::getScaleSize(*size) : visibleSize(), pos);
}

void LoginBaseUI::initScaled(Size frame, std::optional<Vec2> pos) {
    rootNode->setContentSize(frame);
    updateContentNode();
    if (!pos) makeMeCenter();
    if (background) rootNode->removeChild(background.get(), true);
    background =
        createScale9SpriteWithFrameNameAndSize("login_squares_bg1.png", frame, Rect(71, 14, 2, 20));
    if (background) {
        rootNode->addChild(background);
        rel(background.get(), rootNode.get(), LAYOUT_CENTER);
    }
    createCloseBtn();
    // Comes after the close button, because the reload button is placed to the left of it. The OS
    // variable limits it to Windows.
    if (enableReload) {
        const char* os = std::getenv("OS");
        if (os && std::string(os) == "Windows_NT")
            addReloadButton("login_btn_close.png", 10, false);
    }
}

Size LoginBaseUI::initFullScreen() {
    // The root gets the scaled size, while the caller is handed the size before scaling.
    init(Size(874, 564));
    return Size(874, 564);
}

Size LoginBaseUI::initHalfScreen() {
    init(Size(416, 564));
    return Size(416, 564);
}

void LoginBaseUI::closeButtonPressed() {
    std::optional<bool> r;
    // The hook may disown the view, so its answer is kept in a local and the view is touched again
    // only if callOut returns true.
    if (!callOut([&] { r = onCloseBtnClick(); })) return;
    // An empty answer closes the view just as true does.
    if (r && *r == false) return;
    // The result can be ignored because nothing touches the view afterwards.
    callOut([&] { close(); });
}

void LoginBaseUI::createCloseBtn(std::optional<Vec2> offset) {
    placeCloseButton(offset.value_or(Vec2(-15, -5)), kControlEventTouchUpInside);
}

// The close button of the standard and third frames: at the root's top-right corner, reacting
// on the given event. False when the picture is missing.
bool LoginBaseUI::placeCloseButton(Vec2 offset, int event) {
    if (btnClose) rootNode->removeChild(btnClose.get(), true);
    btnClose = createButtonWithFramename(std::string("common_guangbi.png"),
                                         std::string("common_guangbi.png"));
    // By now the old button is gone, so after a failure the view has no close button and btnClose
    // is null.
    if (!btnClose) return false;
    btnClose->setTouchAreaDelta(8, 8, 12, 1);
    btnClose->setTouchPriority(UIPriority::Control);
    // Order 50 lies above the content node at 2 and the title at 1, but below the top-left node at
    // 100 and the form image at 300.
    rootNode->addChild(btnClose, 50);
    rel(btnClose.get(), rootNode.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE, offset);
    std::weak_ptr<bool> alive = aliveToken();
    btnClose->addHandleOfControlEvent(
        [this, alive](ControlButton*, int) {
            if (!alive.expired()) closeButtonPressed();
        },
        event);
    return true;
}

void LoginBaseUI::myInit(std::optional<Size> size, std::optional<Vec2> pos) {
    Size frame = size ? VisibleRect::getScaleSize(*size) : visibleSize();
    rootNode->setContentSize(frame);
    updateContentNode();
    if (pos)
        rootNode->setPosition(*pos);
    else
        makeMeCenter();
    if (background) rootNode->removeChild(background.get(), true);
    background =
        createScale9SpriteWithFrameNameAndSize("squares_bg1.png", frame, Rect(250, 120, 1, 1));
    if (background) {
        rootNode->addChild(background);
        rel(background.get(), rootNode.get(), LAYOUT_CENTER);
    }
    // The plate and the close button take their places from the root, so both follow its sizing
    // above.
    myCreateBgDi();
    myCreateCloseBtn();
    if (Flags::_DEBUG_MODE && enableReload) addReloadButton("common_guangbi.png", 15, true);
}

void LoginBaseUI::myCreateBgDi(float offsetX, float offsetY, std::optional<float> width,
                               std::optional<float> height, const std::string& image) {
    Size r = rootNode->getContentSize();
    // The defaults leave 58 free on each side, 55 at the top and 5 at the bottom: a root of 874 by
    // 564 gives a plate of 758 by 504.
    float w = width.value_or(r.width - 2 * 58), h = height.value_or(r.height - 55 - 5);
    if (bg_di) rootNode->removeChild(bg_di.get(), true);
    bg_di = createScale9SpriteWithFrameNameAndSize(image, Size(w, h), Rect(1, 1, 1, 1));
    if (!bg_di) return;
    // The negative order draws the plate behind the content node and the buttons.
    rootNode->addChild(bg_di, -1);
    rel(bg_di.get(), rootNode.get(), LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE,
        Vec2(offsetX, offsetY));
}

void LoginBaseUI::myCreateCloseBtn(std::optional<Vec2> offset) {
    // This frame's button reacts as soon as it is pressed, while the one from createCloseBtn waits
    // for the release inside it.
    if (!placeCloseButton(offset.value_or(Vec2(-30, -5)), kControlEventTouchDown))
        log("LoginBaseUI:createCloseBtn error. create failed.");
}

void LoginBaseUI::addReloadButton(const std::string& frame, float gap, bool onTouchDown) {
    auto b = createButtonWithFramename(frame);
    if (!b) return;
    // The tint tells the button apart from a close button with the same picture.
    b->setColor(Color3B{0, 255, 0});
    if (auto bg = b->getBackgroundSpriteForState(ControlState::Normal))
        bg->setColor(Color3B{0, 255, 0});
    rootNode->addChild(b, 50);
    if (btnClose) {
        rel(b.get(), btnClose.get(), LAYOUT_LEFT_OUTSIDE, Vec2(-gap, 0));
        rel(b.get(), btnClose.get(), LAYOUT_CENTER_Y);
    }
    std::weak_ptr<bool> alive = aliveToken();
    b->addHandleOfControlEvent(
        [this, alive](ControlButton*, int) {
            if (!alive.expired()) reload();
        },
        onTouchDown ? kControlEventTouchDown : kControlEventTouchUpInside);
}

void LoginBaseUI::createVipFrame(std::optional<Size> size, const Node::Ptr& title,
                                 std::optional<Vec2> offset) {
    if (!size) return;
    float w = size->width;
    // An even whole width grows by one: 600 becomes 601, while 601 and 600.5 stay as they are.
    if (int(w) % 2 == 0 && w == float(int(w))) w += 1;
    Size frame(w, size->height);
    rootNode->setContentSize(frame);
    // This frame has margins of its own and does not use updateContentNode: a frame of 601 by 400
    // leaves 523 by 360.
    contentNode->setContentSize(Size(frame.width - 78, frame.height - 40));
    rel(contentNode.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
    makeMeCenter();
    if (dsBG) rootNode->removeChild(dsBG.get(), true);
    if (loginBG) rootNode->removeChild(loginBG.get(), true);
    dsBG = createScale9SpriteWithFrameNameAndSize("common_dishe.png",
                                                  Size(frame.width - 60, frame.height - 10));
    if (dsBG) {
        rootNode->addChild(dsBG);
        rel(dsBG.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE,
            offset.value_or(Vec2()));
    }
    loginBG = createScale9SpriteWithFrameNameAndSize("common_biankuang.png", frame);
    if (loginBG) {
        rootNode->addChild(loginBG, 2);
        // The border is lined up with the base plate, which therefore has to be made and placed
        // first.
        if (dsBG) rel(loginBG.get(), dsBG.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
        for (int side = 0; side < 2; ++side) {
            auto corner = createSpriteWithFrameName("common_bianjian.png");
            if (!corner) continue;
            rootNode->addChild(corner, 2);
            // One picture serves both corners, mirrored for the right one.
            if (side == 1) corner->setFlippedX(true);
            int flags = (side == 0 ? LAYOUT_LEFT_INSIDE : LAYOUT_RIGHT_INSIDE) | LAYOUT_TOP_OUTSIDE;
            rel(corner.get(), loginBG.get(), flags, side == 0 ? Vec2(22, 9) : Vec2(-21, 9));
        }
    }
    if (title) {
        rootNode->addChild(title, 2);
        rel(title.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE, Vec2(0, 2));
    }
}

void LoginBaseUI::createVipFrameCloseBtn(int kind, std::function<void()> onClick,
                                         std::optional<Vec2> offset) {
    if (btnVipCloseBtn) rootNode->removeChild(btnVipCloseBtn.get(), true);
    // Any kind other than Back gets the login picture.
    std::string frame = kind == ClosebtnType::Back ? "common_guangbi.png" : "login_btn_close.png";
    btnVipCloseBtn = createButtonWithFramename(frame, frame);
    if (!btnVipCloseBtn) return;
    btnVipCloseBtn->setTouchPriority(UIPriority::Control);
    rootNode->addChild(btnVipCloseBtn, 50);
    rel(btnVipCloseBtn.get(), rootNode.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE,
        offset.value_or(Vec2()));
    std::weak_ptr<bool> alive = aliveToken();
    btnVipCloseBtn->addHandleOfControlEvent(
        [this, alive, onClick](ControlButton*, int) {
            if (alive.expired()) return;
            callOut([&] {
                // A given onClick takes the place of close(), so it has to close the view itself
                // if the view is to go. Either may release the view, hence the callOut around
                // both.
                if (onClick)
                    onClick();
                else
                    close();
            });
        },
        kControlEventTouchUpInside);
}

void LoginBaseUI::initWithBg(Size size, const std::string& image, bool showClose,
                             bool /*showTitlePlate*/, std::optional<Rect> insets) {
    rootNode->setContentSize(VisibleRect::getScaleSize(size));
    updateContentNode();
    if (background) rootNode->removeChild(background.get(), true);
    background = createScale9SpriteWithFrameNameAndSize(
        image.empty() ? "login_squares_bg1.png" : image, size, insets);
    if (background) {
        rootNode->addChild(background);
        rel(background.get(), rootNode.get(), LAYOUT_CENTER);
    }
    if (showClose) createCloseBtn();
}

Sprite::Ptr LoginBaseUI::myCreateBottomDi(std::optional<Size> size, std::optional<Vec2> offset) {
    Size r = rootNode->getContentSize();
    // The default strip is 120 narrower than the root: 754 by 82 for a root 874 wide.
    auto di = createSpriteWithFrameName("role_di.png", size.value_or(Size(r.width - 120, 82)));
    if (!di) return nullptr;
    rootNode->addChild(di, -1);
    rel(di.get(), rootNode.get(), LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_INSIDE,
        offset.value_or(Vec2(59, 26)));
    // No field keeps the strip, so the returned pointer is the caller's handle for moving or
    // removing it.
    return di;
}

void LoginBaseUI::myCreateBottomCorner(const std::string& kind) {
    // Distance of the corners from the sides; the right one uses it with the opposite sign.
    float dx = kind == "common_biankuang" ? 25 : 58;
    for (int side = 0; side < 2; ++side) {
        auto c = createSpriteWithFrameName("common_dibianjiao.png");
        if (!c) continue;
        if (side == 1) c->setFlippedX(true);
        rootNode->addChild(c, 50);
        rel(c.get(), rootNode.get(),
            (side == 0 ? LAYOUT_LEFT_INSIDE : LAYOUT_RIGHT_INSIDE) | LAYOUT_BOTTOM_INSIDE,
            Vec2(side == 0 ? dx : -dx, 17));
    }
}

void LoginBaseUI::setFormTitle(const Node::Ptr& node, int align) {
    if (!node) return;
    if (formTitle) rootNode->removeChild(formTitle.get(), true);
    // An unknown alignment is logged and then treated as Left.
    if (align != TitleAlign::Left && align != TitleAlign::Center) {
        log("Warning!!setFormTitle use undefine align");
        align = TitleAlign::Left;
    }
    formTitle = node;
    rootNode->addChild(node, 1);
    // A left title stands beside the form image if there is one at this moment. An image set later
    // does not move the title, so setFormImage has to come first.
    if (align == TitleAlign::Center) {
        rel(node.get(), rootNode.get(), LAYOUT_CENTER_X);
    } else if (formImage) {
        rel(node.get(), formImage.get(), LAYOUT_RIGHT_OUTSIDE, Vec2(5, 0));
    } else {
        rel(node.get(), rootNode.get(), LAYOUT_LEFT_INSIDE, Vec2(kTitleMargin, 0));
    }
    // Centres the title in the 48 high bar and lowers it by 5: a height of 28 puts its top (48 -
    // 28) / 2 + 5 = 15 below the root's top.
    float h = node->getBoundingBox().size.height;
    rel(node.get(), rootNode.get(), LAYOUT_TOP_INSIDE, Vec2(0, -((kTitleBarHeight - h) / 2 + 5)));
}

void LoginBaseUI::setFormImage(const Node::Ptr& node, std::optional<Vec2> offset) {
    if (formImage) rootNode->removeChild(formImage.get(), true);
    if (imageBg) rootNode->removeChild(imageBg.get(), true);
    // Cleared before the early return below, so that the field does not keep naming a removed
    // node.
    formImage = nullptr;
    imageBg = createSpriteWithFrameName("login_common_lefttop_bg.png");
    if (imageBg) {
        rootNode->addChild(imageBg, 300);
        rel(imageBg.get(), rootNode.get(), LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(-25, 30));
    }
    // Without a node the corner plate stays on its own.
    if (!node) return;
    formImage = node;
    rootNode->addChild(node, 300);
    if (imageBg) rel(node.get(), imageBg.get(), LAYOUT_CENTER, offset.value_or(Vec2()));
}

void LoginBaseUI::addTopLeftNode(const Node::Ptr& node, const Node::Ptr& title,
                                 std::optional<Vec2> pos) {
    // The holder is made once and then reused; each call empties it, so a null node just clears
    // the corner.
    if (!topLeftNode) {
        topLeftNode = Node::create();
        rootNode->addChild(topLeftNode, 100);
    }
    topLeftNode->removeAllChildren(true);
    rel(topLeftNode.get(), rootNode.get(), LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE,
        pos.value_or(Vec2()));
    if (!node) return;
    topLeftNode->addChild(node);
    float nh = node->getBoundingBox().size.height;
    rel(node.get(), topLeftNode.get(), LAYOUT_LEFT_INSIDE, Vec2(-5, 0));
    // Puts the node's middle 15 below the holder's origin whatever its anchor: for a height of 40,
    // anchor 0.5 gives y = -15 and anchor 0 gives y = -35.
    node->setPositionY(-nh / 2 - 15 + node->getAnchorPoint().y * nh);
    if (title) {
        topLeftNode->addChild(title);
        float s = VisibleRect::YRGetScale();
        VisibleRect::relativePosition(title.get(), node.get(), LAYOUT_RIGHT_OUTSIDE, Vec2(9 * s, 0),
                                      false);
        float th = title->getBoundingBox().size.height;
        // Puts the title's top edge 43 * s below the origin for any anchor: with s = 1, a height
        // of 20 and anchor 0.5, y is -53.
        title->setPositionY(-43 * s - th + title->getAnchorPoint().y * th);
    }
}

// The hide runs the view's exit hook, which may release the view; a dialog that its root kept
// alive is let go last.
void LoginBaseUI::close() {
    // A copy, so the name passed to the manager does not depend on the view's field while the hide
    // runs.
    std::string key = viewName;
    bool owned = callOut([&] {
        if (!UIManager::Instance) return;
        UIManager::Instance->hideDialog(rootNode);
        UIManager::Instance->hideUI(key);
    });
    // The root's user data counts as an owner, so a dialog held only by it still gets here and is
    // let go. If closeButtonPressed called close, its own hold delays the destruction until that
    // callout ends.
    if (owned) releaseKeptByRoot(rootNode.get());  // may destroy this view: nothing after it
}

void LoginBaseUI::showLoadingHUD(float delay, std::function<void()> onEnd,
                                 std::optional<Rect> touchArea) {
    // Without a UI manager nothing is shown and onEnd is not called.
    if (UIManager::Instance)
        UIManager::Instance->showLoadingHUD(delay, rootNode, std::move(onEnd), touchArea);
}

void LoginBaseUI::hideLoadingHUD() {
    if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
}

void LoginBaseUI::reload() {
    log("LoginBaseUI:reload " + viewName +
        ": views load only from signed packages, nothing reloaded");
}
