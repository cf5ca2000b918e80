/*
 * Shows one item as a row: the icon at the left of the panel, the name to its right and the
 * compare label under the name. adjustBaseViewPos lets the base class place its parts first and
 * then moves bg and the compare label to this layout's own positions. Both setIcon forms redo that
 * placement before they fill the frame, and onExit hands the box to the stored callback.
 */
#include "src/ui/utils/PromptBox/EquipDescribePromptBox.h"

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

EquipDescribePromptBox::EquipDescribePromptBox() {
    iconFrame = makeIconFrame();
    if (iconFrame) contentNode->addChild(iconFrame, 2);
    float s2 = float(FSIZE("Size2"));
    wordHolder = Node::create();
    wordHolder->setContentSize(Size(s2 * 6, s2));
    contentNode->addChild(wordHolder, 2);
    setViewSize(Size(400, 290));
}

void EquipDescribePromptBox::adjustBaseViewPos() {
    BasePromptBox::adjustBaseViewPos();
    if (!bg) return;
    // bg goes first, because the icon, the name and the compare label each hang on the one placed
    // before.
    VisibleRect::relativePosition(bg.get(), contentNode.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
                                  Vec2(0, 20));
    if (!iconFrame) return;
    VisibleRect::relativePosition(iconFrame.get(), bg.get(), LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y,
                                  Vec2(20, 0));
    VisibleRect::relativePosition(wordHolder.get(), iconFrame.get(),
                                  LAYOUT_RIGHT_OUTSIDE | LAYOUT_TOP_INSIDE, Vec2(10, 0));
    VisibleRect::relativePosition(compareLb.get(), wordHolder.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -10));
}

void EquipDescribePromptBox::setIcon(const std::string& name, std::function<void()> handler) {
    adjustBaseViewPos();
    // Scaled by 1.2 instead of putIcon's default of 1; the node form uses the same factor, so both
    // kinds of icon are scaled alike.
    icon = putIcon(iconFrame.get(), name, nullptr, 1.2f);
    setIconHandler(iconFrame.get(), std::move(handler), kControlEventTouchDown);
}

void EquipDescribePromptBox::setIcon(const Node::Ptr& node, std::function<void()> handler) {
    adjustBaseViewPos();
    icon = putIcon(iconFrame.get(), std::nullopt, node, 1.2f);
    setIconHandler(iconFrame.get(), std::move(handler), kControlEventTouchDown);
}

void EquipDescribePromptBox::setIconWord(const std::string& word,
                                         const std::optional<std::string>& color) {
    putWords(wordHolder.get(), word, color);
}

void EquipDescribePromptBox::setCompareLabel(const std::optional<std::string>& text) {
    BasePromptBox::setCompareLabel(text);
    // Puts the label back under the name once the base class has set the text. The offset has to
    // match the one in adjustBaseViewPos, or the label would jump at the next placement.
    VisibleRect::relativePosition(compareLb.get(), wordHolder.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -10));
}

void EquipDescribePromptBox::onExit() {
    if (onExitCallBack) {
        // The call runs on a copy, so a handler that clears or replaces onExitCallBack does not
        // destroy the function it is running in.
        auto fn = onExitCallBack;
        callOut([&] { fn(this); });
    }
}
