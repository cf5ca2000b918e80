/*
 * Supplies the common parts of a prompt box: background, titles, compare label, main button, icon
 * frames and a timer that closes the box. Nodes are created without a place, and adjustBaseViewPos
 * arranges them whenever the size or the button changes. Handlers are run through callOut, as they
 * may release the box, and those attached to buttons or the timer test the alive token first.
 * Pressing the main button or closing the box stops the timer before the handler runs.
 */
#include "src/ui/utils/PromptBox/BasePromptBox.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {
void rel(Node* n, const Node* t, int flags, Vec2 off = {}) {
    VisibleRect::relativePosition(n, t, flags, off);
}
}  // namespace

// Accepts a bare name only, since putIcon turns it into a file path: "hero_1" passes, while "a/b",
// "a..b" and an empty name are refused.
bool isPlainIconName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

BasePromptBox::BasePromptBox() {
    viewName = "BasePromptBox";
    bg = createScale9SpriteWithFrameNameAndSize("login_suqares_goldFrameBg.png", Size(350, 160));
    if (bg) contentNode->addChild(bg);
    compareLb = createLabelWithStringFontSizeColorAndDimension("", "Arial", float(FSIZE("Size2")),
                                                               FCOLOR("ColorYellow2"));
    contentNode->addChild(compareLb, 1);
    // An empty holder for the top title, so a new title can replace the old one without the holder
    // being moved.
    titleBg = Node::create();
    contentNode->addChild(titleBg, 1);
}

BasePromptBox::~BasePromptBox() {
    // Expired first, so that a handler which still fires during the teardown does nothing.
    expireAliveToken();
    stopAutoClose();
}

void BasePromptBox::setViewName(const std::optional<std::string>& name) {
    if (name) viewName = *name;
}

void BasePromptBox::setViewSize(Size size) {
    // The size has to be set before the layout, which measures from the content node's edges.
    init(size);
    adjustBaseViewPos();
}

void BasePromptBox::adjustBaseViewPos() {
    Node* c = contentNode.get();
    // The background is placed first, because the compare label and both titles are placed against
    // it and would otherwise follow its old position.
    if (bg) rel(bg.get(), c, LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE, Vec2(0, -5));
    if (bg) {
        rel(compareLb.get(), bg.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, 10));
        titleBg->setContentSize(Size(c->getContentSize().width, 34));
        rel(titleBg.get(), bg.get(), LAYOUT_CENTER_X | LAYOUT_TOP_OUTSIDE, Vec2(0, 10));
        if (bottomTitle)
            rel(bottomTitle.get(), bg.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -80));
    }
    if (btn) {
        rel(btn.get(), c, LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, -7.5f));
        if (btnFace) rel(btnFace.get(), btn.get(), LAYOUT_CENTER);
    }
}

Node::Ptr BasePromptBox::titleNode(const std::string& title, const char* color) const {
    // The search starts at index 1, so "ok.png" is taken as a picture and "pngs" as text. A
    // picture that cannot be created gives null, which the callers test for.
    if (title.size() > 1 && title.find("png", 1) != std::string::npos)
        return createSpriteWithFrameName(RES(Value(title)));
    return createLabelWithStringFontSizeColorAndDimension(title, "Arial", float(FSIZE("Size2")),
                                                          FCOLOR(color));
}

// A missing value leaves that title as it is, while an empty string replaces it with an empty
// label.
void BasePromptBox::setTitleWords(const std::optional<std::string>& top,
                                  const std::optional<std::string>& bottom) {
    if (top) {
        titleBg->removeAllChildren(true);
        if (auto n = titleNode(*top)) {
            titleBg->addChild(n);
            rel(n.get(), titleBg.get(), LAYOUT_CENTER, Vec2(0, -7));
        }
    }
    if (bottom) {
        if (bottomTitle) bottomTitle->removeFromParentAndCleanup(true);
        // Assigned even when null, so the member does not keep the title that was just removed.
        bottomTitle = titleNode(*bottom);
        if (bottomTitle) {
            contentNode->addChild(bottomTitle, 1);
            if (bg)
                rel(bottomTitle.get(), bg.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE,
                    Vec2(0, -80));
        }
    }
}

// The face is a sibling above the button, not its child, so it must be removed and placed
// separately. The layout at the end handles btn and btnFace only; a caller passing another pair
// has to place it itself.
void BasePromptBox::replaceButton(yr::ControlButton::Ptr& button, Node::Ptr& face,
                                  const std::string& title, std::function<void()> onTouch) {
    if (button) button->removeFromParentAndCleanup(true);
    if (face) face->removeFromParentAndCleanup(true);
    button = createButtonWithFramename(std::string("btn_1_select.png"));
    // Cleared before the early return, so a failed button does not leave a removed face behind.
    face = nullptr;
    if (!button) return;
    button->setTouchPriority(UIPriority::Control);
    contentNode->addChild(button, 5);
    face = titleNode(title);
    if (face) contentNode->addChild(face, 6);
    std::weak_ptr<bool> alive = aliveToken();
    button->addHandleOfControlEvent(
        [this, alive, onTouch](ControlButton*, int) {
            if (!alive.expired() && onTouch) callOut(onTouch);
        },
        kControlEventTouchUpInside);
    adjustBaseViewPos();
}

void BasePromptBox::setBtn(const std::string& title, Handler handler, const Value& arg) {
    replaceButton(btn, btnFace, title, [this, handler, arg] {
        // Stopped before the handler, so the box does not close itself later while the press is
        // being dealt with. With an empty handler, stopping the timer is all the button does.
        stopAutoClose();
        if (handler) handler(arg);
    });
}

void BasePromptBox::setCompareLabel(const std::optional<std::string>& text) {
    compareLb->setString(text.value_or(""));
}

void BasePromptBox::setCloseNodify(Handler handler, const Value& arg) {
    // An empty handler keeps the one already set, together with its argument.
    if (!handler) return;
    closeNodify = std::move(handler);
    closeArg = arg;
}

// Nothing is stored: the handler is run once, right now, with this box.
void BasePromptBox::setEventListen(const std::function<void(BasePromptBox*)>& handler) {
    if (handler) callOut([&] { handler(this); });
}

std::optional<bool> BasePromptBox::onCloseBtnClick() {
    stopAutoClose();
    if (closeNodify) {
        // Copies, because the handler may set a new one or release the box while it runs. No
        // member is touched after the call.
        auto fn = closeNodify;
        Value arg = closeArg;
        callOut([&] { fn(arg); });
    }
    return true;
}

void BasePromptBox::startAutoClose(float seconds) {
    // Ends an earlier timer, so a box has at most one and a new call starts the full time again.
    stopAutoClose();
    std::weak_ptr<bool> alive = aliveToken();
    autoCloseId = Director::getInstance().scheduler().schedule(
        [this, alive](float) {
            if (alive.expired()) return;
            // Stopping first makes the timer fire once, and no member is needed after
            // closeButtonPressed, which may let the box go.
            stopAutoClose();
            closeButtonPressed();
        },
        seconds);
}

void BasePromptBox::stopAutoClose() {
    Director::getInstance().scheduler().unschedule(autoCloseId);
    // Reset so that a later stop does not pass on the id of a timer that has already ended.
    autoCloseId = kNoTimer;
}

void BasePromptBox::showArrow() {
    if (!btn) return;
    hideArrow();
    auto a = createSpriteWithFrameName("directtips.png");
    if (!a) return;
    a->setRotation(90);
    contentNode->addChild(a, 20);
    // Taken from the button's place at this moment; the arrow does not follow if the button is
    // moved later. Order 20 puts it above the button (5) and its face (6).
    a->setPosition(btn->getPositionX() + 50, btn->getPositionY());
    arrow = a;
}

void BasePromptBox::hideArrow() {
    // The arrow may already have been taken off its parent, so that is tested before removing it.
    if (arrow && arrow->getParent()) arrow->removeFromParentAndCleanup(true);
    arrow = nullptr;
}

ControlButton::Ptr BasePromptBox::makeIconFrame(const std::string& frame) const {
    auto b = createButtonWithFramename(frame);
    if (b) {
        b->setZoomOnTouchDown(false);
        b->setTouchPriority(UIPriority::Control);
    }
    return b;
}

// A given name wins over a given node. The icon from an earlier call is found by tag 10 and
// removed first, so a refused name or a missing picture leaves the frame empty and returns null.
Node::Ptr BasePromptBox::putIcon(ControlButton* frame, const std::optional<std::string>& name,
                                 Node::Ptr node, float scale) {
    if (!frame) return nullptr;
    frame->removeChildByTag(10, true);
    if (name) {
        if (!isPlainIconName(*name)) {
            log("PromptBox:setIcon refused icon name " + *name);
            return nullptr;
        }
        auto path = ICON(Value(*name));
        node = path ? createSpriteWithFileName(*path) : nullptr;
    }
    if (!node) return nullptr;
    node->setTag(10);
    node->setScale(scale);
    frame->addChild(node);
    Size fs = frame->getContentSize();
    // With the anchor in the middle, half the frame's size centres the icon at any scale: in an 80
    // by 80 frame it sits at 40, 40.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(fs.width / 2, fs.height / 2);
    return node;
}

void BasePromptBox::setIconHandler(ControlButton* frame, std::function<void()> handler, int event) {
    if (!frame || !handler) return;
    // Turns back on the zoom that makeIconFrame switched off, so only frames that react to a touch
    // show it.
    frame->setZoomOnTouchDown(true);
    std::weak_ptr<bool> alive = aliveToken();
    frame->addHandleOfControlEvent(
        [this, alive, handler](ControlButton*, int) {
            if (!alive.expired()) callOut(handler);
        },
        event);
}

void BasePromptBox::putWords(Node* holder, const std::string& word,
                             const std::optional<std::string>& color,
                             std::optional<float> wrapWidth) const {
    if (!holder) return;
    // Empties the holder completely, so it should hold nothing but these words.
    holder->removeAllChildren(true);
    auto l = createLabelWithStringFontSizeColorAndDimension(word, "Arial", float(FSIZE("Size2")),
                                                            FCOLOR(color.value_or("ColorYellow5")));
    // Set before the label is centred, because wrapping changes its size.
    if (wrapWidth) l->setDimensions(Size(*wrapWidth, 0));
    holder->addChild(l);
    rel(l.get(), holder, LAYOUT_CENTER);
}
