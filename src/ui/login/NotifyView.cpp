#include "src/ui/login/NotifyView.h"

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"
#include "src/utils/stringUtils.h"

using namespace yr;

namespace {

const Size kFrame{946, 579};
const Size kInner{813, 479};
const Size kTabColumn{180, 465};
const Size kTextArea{612, 465};
const Size kTitleBar{612, 29};
constexpr float kScrollLess = 50;  // the scroll view is the text area less this height
constexpr float kScrollDrop = 10;  // below the text area's centre
const Size kContainer{612, 445};
constexpr float kTextWidth = 570;
constexpr float kInset = 10;
constexpr float kTabSpacing = 10;

void rel(Node* n, const Node* target, int flags, Vec2 offset = {}) {
    VisibleRect::relativePosition(n, target, flags, offset);
}

Size scaled(Size s) {
    return VisibleRect::getScaleSize(s);
}

std::string text(const Value& v) {
    return v.toString();
}

}  // namespace

NotifyView::Ptr NotifyView::create(const NotifyManager& notices) {
    return std::make_shared<NotifyView>(notices);
}

NotifyView::NotifyView(const NotifyManager& notices) {
    viewName = "NotifyView";
    buildFrame();
    notifyList = notices.getSortByStartTimeNotifyList();
    if (notifyList.empty()) return;  // the frame alone
    buildTabs();
}

void NotifyView::buildFrame() {
    init(kFrame);
    if (btnClose) btnClose->setName("notifyClose");
    setFormTitle(createSpriteWithFrameName(RES(Value("NotifyTitle.png"))), TitleAlign::Center);
    auto frame = [this](const char* name, Size size) {
        auto s = createScale9SpriteWithFrameNameAndSize(RES(Value(name)), scaled(size));
        if (s) addChild(s);
        return s;
    };
    innerBg = frame("login_squares_bg2.png", kInner);
    tabColumnBg = frame("login_squares_bg3.png", kTabColumn);
    textAreaBg = frame("login_squares_bg3.png", kTextArea);
    titleBar = frame("login_suqares_goldFrameBg.png", kTitleBar);
    if (innerBg) rel(innerBg.get(), contentNode.get(), LAYOUT_CENTER);
    if (innerBg && tabColumnBg)
        rel(tabColumnBg.get(), innerBg.get(), LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y, Vec2(7, 0));
    if (innerBg && textAreaBg)
        rel(textAreaBg.get(), innerBg.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_CENTER_Y, Vec2(-7, 0));
    if (textAreaBg && titleBar)
        rel(titleBar.get(), textAreaBg.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE);

    scrollView =
        createScrollViewWithSize(scaled(Size(kTextArea.width, kTextArea.height - kScrollLess)));
    scrollView->setName("notifyScroll");
    scrollView->setDirection(kYRScrollViewDirectionVertical);
    scrollView->setPageEnable(false);
    scrollView->setTouchPriority(UIPriority::Control);
    auto container = Node::create();
    container->setContentSize(scaled(kContainer));
    scrollView->setContainer(container);
    addChild(scrollView);
    if (textAreaBg) rel(scrollView.get(), textAreaBg.get(), LAYOUT_CENTER, Vec2(0, -kScrollDrop));
}

void NotifyView::buildTabs() {
    tabs.resize(notifyList.size());
    std::vector<ControlButton::Ptr> buttons;
    std::weak_ptr<bool> alive = aliveToken();
    for (size_t i = 0; i < notifyList.size(); ++i) {
        const auto& n = notifyList[i];
        if (!stringUtils::isLegal(n->getNotifyName()) ||
            !stringUtils::isLegal(n->getNotifyTitle()) ||
            !stringUtils::isLegal(n->getNotifyContent()))
            continue;
        auto b = createButtonWithFramename(RES(Value("login_rank_nomal_btn.png")),
                                           RES(Value("login_rank_select_btn.png")));
        if (!b) continue;
        std::string tag = std::to_string(i + 1);
        b->setName("notifyTab" + tag);
        b->setTouchPriority(UIPriority::Control);
        auto caption = createLabelWithStringFontSizeColorAndDimension(
            text(n->getNotifyName()), "Arial", float(FSIZE("Size4")), FCOLOR("ColorWhite3"));
        b->addChild(caption, 1);
        rel(caption.get(), b.get(), LAYOUT_CENTER);
        auto title = createLabelWithStringFontSizeColorAndDimension(
            text(n->getNotifyTitle()), "Arial", float(FSIZE("Size4")), FCOLOR("ColorYellow2"));
        title->setName("notifyTitle" + tag);
        title->setVisible(false);
        addChild(title, 1);
        if (titleBar)
            rel(title.get(), titleBar.get(), LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y, Vec2(kInset, 0));
        b->addHandleOfControlEvent(
            [this, alive, i](ControlButton*, int) {
                if (!alive.expired()) showTitleAndContent(i, notifyList[i]);
            },
            kControlEventTouchUpInside);
        tabs[i] = {b, title, nullptr};
        buttons.push_back(b);
    }
    // Notices exist but none has all its texts: the frame alone.
    if (buttons.empty()) return;
    tabView = createTabView(buttons, kTabSpacing * VisibleRect::YRGetScale(), tab_vertical);
    addChild(tabView, 1);
    if (tabColumnBg)
        rel(tabView.get(), tabColumnBg.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
            Vec2(0, -kInset));
    tabView->setSelControl(buttons.back());
    for (size_t i = tabs.size(); i-- > 0;)
        if (tabs[i].button == buttons.back()) {
            showTitleAndContent(i, notifyList[i]);
            break;
        }
}

void NotifyView::showTitleAndContent(size_t position, const NotifyManager::NotifyPtr& notice) {
    if (position >= tabs.size() || !notice || !scrollView) return;
    Tab& tab = tabs[position];
    if (!tab.text) {
        // Server text: a plain label, never rich-text markup.
        tab.text = createLabelWithStringFontSizeColorAndDimension(
            text(notice->getNotifyContent()), "Arial", float(FSIZE("Size3")), FCOLOR("ColorWhite2"),
            Size(kTextWidth, 0));
        tab.text->setName("notifyText" + std::to_string(position + 1));
        tab.text->setVisible(false);
        scrollView->addChild(tab.text);
    }
    Size view = scrollView->getViewSize();
    float h = tab.text->getBoundingBox().size.height;
    scrollView->setContentSize(h > view.height ? Size(view.width, h) : view);
    scrollView->updateInset();
    scrollView->setContentOffset(scrollView->minContainerOffset());
    rel(tab.text.get(), scrollView->getContainer().get(), LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE,
        Vec2(kInset, 0));
    for (size_t i = 0; i < tabs.size(); ++i) {
        bool shown = i == position;
        if (tabs[i].title) tabs[i].title->setVisible(shown);
        if (tabs[i].text) tabs[i].text->setVisible(shown);
    }
}

bool NotifyView::touchHandler(const std::string& event, float x, float y) {
    if (!rootNode || !rootNode->isVisible() || !rootNode->getParent()) return false;
    if (isSwallowAllTouch) return true;
    return LoginBaseUI::touchHandler(event, x, y);
}

void NotifyView::close() {
    if (UIManager::Instance)
        UIManager::Instance->hideDialog(rootNode);
    else if (rootNode->getParent())
        rootNode->removeFromParentAndCleanup(true);
    LoginBaseUI::releaseKeptByRoot(rootNode.get());  // may destroy this board: nothing after it
}
