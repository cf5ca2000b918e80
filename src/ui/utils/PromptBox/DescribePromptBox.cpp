/*
 * Lays out one item with its icon at the top left, its name below the icon and a vertical scroll
 * window of 250 by 140 to the right. The constructor creates the nodes, and both setIcon forms
 * redo the placement before they put the icon in. setDescrition builds a fresh container for the
 * scroll view each time it is called.
 */
#include "src/ui/utils/PromptBox/DescribePromptBox.h"

#include <algorithm>

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

DescribePromptBox::DescribePromptBox() {
    iconFrame = makeIconFrame();
    if (iconFrame) contentNode->addChild(iconFrame, 2);
    float s2 = float(FSIZE("Size2"));
    wordHolder = Node::create();
    wordHolder->setContentSize(Size(s2 * 4, s2 * 3));
    contentNode->addChild(wordHolder, 2);
    scrollBg = createScale9SpriteWithFrameNameAndSize("login_talisman_bg.png", Size(250, 140));
    if (scrollBg) contentNode->addChild(scrollBg, 2);
    // Same size as its plate, so the two cover each other once centred; order 3 keeps the text
    // above the plate, which is at 2.
    scrollView = createScrollViewWithSize(Size(250, 140));
    scrollView->setDirection(kYRScrollViewDirectionVertical);
    contentNode->addChild(scrollView, 3);
    setViewSize(Size(400, 290));
}

void DescribePromptBox::adjustBaseViewPos() {
    BasePromptBox::adjustBaseViewPos();
    if (!bg) return;
    if (iconFrame) {
        VisibleRect::relativePosition(iconFrame.get(), bg.get(),
                                      LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(10, -10));
        VisibleRect::relativePosition(wordHolder.get(), iconFrame.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE);
    }
    // The scroll view normally sits on the plate; without a plate it takes that place beside the
    // icon itself.
    Node* plate = scrollBg ? static_cast<Node*>(scrollBg.get()) : scrollView.get();
    if (iconFrame)
        VisibleRect::relativePosition(plate, iconFrame.get(),
                                      LAYOUT_RIGHT_OUTSIDE | LAYOUT_TOP_INSIDE, Vec2(10, 0));
    if (scrollBg) VisibleRect::relativePosition(scrollView.get(), scrollBg.get(), LAYOUT_CENTER);
}

void DescribePromptBox::setIcon(const std::string& name, std::function<void()> handler) {
    adjustBaseViewPos();
    icon = putIcon(iconFrame.get(), name, nullptr);
    setIconHandler(iconFrame.get(), std::move(handler), kControlEventTouchDown);
}

void DescribePromptBox::setIcon(const Node::Ptr& node, std::function<void()> handler) {
    adjustBaseViewPos();
    icon = putIcon(iconFrame.get(), std::nullopt, node);
    setIconHandler(iconFrame.get(), std::move(handler), kControlEventTouchDown);
}

void DescribePromptBox::setIconWord(const std::string& word,
                                    const std::optional<std::string>& color) {
    std::optional<float> wrap;
    // size() counts bytes, not characters: four three-byte UTF-8 characters reach 12 and get a
    // wrap width, as do twelve ASCII letters, while eleven letters do not. The width of four Size2
    // units is that of wordHolder.
    if (word.size() >= 12) wrap = float(FSIZE("Size2")) * 4;
    putWords(wordHolder.get(), word, color, wrap);
}

void DescribePromptBox::setDescrition(const std::string& text,
                                      const std::optional<std::string>& color) {
    float s3 = float(FSIZE("Size3"));
    // Only the width is fixed, at twelve Size3 units; the height is read back from the label to
    // size the container.
    auto label = createLabelWithStringFontSizeColorAndDimension(
        text, "Arial", s3, FCOLOR(color.value_or("ColorWhite2")), Size(s3 * 12, 0));
    Size ls = label->getContentSize();
    auto container = Node::create();
    // Never lower than the 140 of the window: a text 60 high gets a container of 140 and is
    // centred in it, one 300 high gets 300.
    container->setContentSize(Size(250, std::max(140.0f, ls.height)));
    container->addChild(label);
    VisibleRect::relativePosition(label.get(), container.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y, Vec2(15, 0));
    // The new container and its size go in before the minimum offset is asked for, so that the
    // offset belongs to this text and not to the one before.
    scrollView->setContainer(container);
    scrollView->setContentSize(container->getContentSize());
    scrollView->setContentOffset(scrollView->minContainerOffset(), false);
}
