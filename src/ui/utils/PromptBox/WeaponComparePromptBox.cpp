/*
 * Adds a lower panel to the two-item box, with a caption, a framed best item and its name, and a
 * button below the panel. Placement runs downwards: the inherited pair first, then lowerBg against
 * contentNode, then the rest against lowerBg or a node already placed on it. The button is made
 * only by setExchangeBtn, so the placement treats it as optional.
 */
#include "src/ui/utils/PromptBox/WeaponComparePromptBox.h"

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

WeaponComparePromptBox::WeaponComparePromptBox() {
    lowerBg =
        createScale9SpriteWithFrameNameAndSize("login_suqares_goldFrameBg.png", Size(350, 177));
    if (lowerBg) contentNode->addChild(lowerBg, 1);
    bestLabel = createLabelWithStringFontSizeColorAndDimension("", "Arial", float(FSIZE("Size2")),
                                                               FCOLOR("ColorYellow2"));
    contentNode->addChild(bestLabel, 2);
    bestFrame = makeIconFrame("login_mall_goodsframe.png");
    if (bestFrame) contentNode->addChild(bestFrame, 2);
    float s2 = float(FSIZE("Size2"));
    bestWords = Node::create();
    bestWords->setContentSize(Size(s2 * 6, s2));
    contentNode->addChild(bestWords, 2);
    // Replaces the 400 by 290 that the ComparePromptBox constructor has set, to make room for the
    // 177 high panel below the pair.
    setViewSize(Size(400, 550));
}

void WeaponComparePromptBox::adjustBaseViewPos() {
    ComparePromptBox::adjustBaseViewPos();
    // Everything further down takes its position from lowerBg, directly or through bestFrame and
    // exchangeBtn, so without it only the inherited part is placed.
    if (!lowerBg) return;
    VisibleRect::relativePosition(lowerBg.get(), contentNode.get(),
                                  LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE, Vec2(0, -233));
    VisibleRect::relativePosition(bestLabel.get(), lowerBg.get(),
                                  LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE, Vec2(0, -10));
    if (bestFrame) {
        VisibleRect::relativePosition(bestFrame.get(), lowerBg.get(), LAYOUT_CENTER);
        VisibleRect::relativePosition(bestWords.get(), bestFrame.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE);
    }
    if (exchangeBtn) {
        VisibleRect::relativePosition(exchangeBtn.get(), lowerBg.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -5));
        if (exchangeFace)
            VisibleRect::relativePosition(exchangeFace.get(), exchangeBtn.get(), LAYOUT_CENTER);
    }
}

void WeaponComparePromptBox::setBestLabel(const std::string& text) {
    bestLabel->setString(text);
}

void WeaponComparePromptBox::setBestWord(const std::string& word) {
    // The colour is fixed here, unlike in setIconWord, where the caller may choose one.
    putWords(bestWords.get(), word, std::string("ColorYellow5"));
}

void WeaponComparePromptBox::setBestIcon(const std::string& name, std::function<void()> handler) {
    adjustBaseViewPos();
    bestIcon = putIcon(bestFrame.get(), name, nullptr);
    // This frame reacts on release inside it, whereas the two upper frames react on touch down.
    setIconHandler(bestFrame.get(), std::move(handler), kControlEventTouchUpInside);
}

void WeaponComparePromptBox::setExchangeBtn(const std::string& title, Handler handler,
                                            const Value& arg) {
    // Handler and argument are captured by copy, so the button can use them after this call has
    // returned; with an empty handler a press does nothing.
    replaceButton(exchangeBtn, exchangeFace, title, [handler, arg] {
        if (handler) handler(arg);
    });
}
