/*
 * Builds a box with two icon frames side by side, an arrow between them and a name under each. The
 * constructor creates the nodes and hangs them on contentNode; adjustBaseViewPos places them in a
 * chain that starts at the left edge of bg. setIcon runs that placement again before it fills the
 * frames, while setIconWord only swaps the labels inside the two word holders.
 */
#include "src/ui/utils/PromptBox/ComparePromptBox.h"

#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

ComparePromptBox::ComparePromptBox() {
    curFrame = makeIconFrame();
    nextFrame = makeIconFrame();
    arrowPic = createSpriteWithFrameName("login_knight_arrow.png");
    float s2 = float(FSIZE("Size2"));
    curWords = Node::create();
    nextWords = Node::create();
    // Each holder is six Size2 units wide and one high; a Size2 of 20 gives 120 by 20.
    for (auto* w : {curWords.get(), nextWords.get()}) w->setContentSize(Size(s2 * 6, s2));
    for (const Node::Ptr& n :
         {Node::Ptr(curFrame), Node::Ptr(nextFrame), Node::Ptr(arrowPic), curWords, nextWords})
        if (n) contentNode->addChild(n, 2);
    setViewSize(Size(400, 290));
}

void ComparePromptBox::adjustBaseViewPos() {
    BasePromptBox::adjustBaseViewPos();
    // The panel and both frames are needed for the chain; only the arrow may be missing.
    if (!bg || !curFrame || !nextFrame) return;
    VisibleRect::relativePosition(curFrame.get(), bg.get(), LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y,
                                  Vec2(43.5f, 13));
    // The node that nextFrame is set against: the arrow when there is one, else curFrame, so the
    // gap to the left neighbour is 43.5 either way.
    Node* left = curFrame.get();
    if (arrowPic) {
        VisibleRect::relativePosition(arrowPic.get(), curFrame.get(),
                                      LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y, Vec2(43.5f, 0));
        left = arrowPic.get();
    }
    VisibleRect::relativePosition(nextFrame.get(), left, LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y,
                                  Vec2(43.5f, 0));
    VisibleRect::relativePosition(curWords.get(), curFrame.get(),
                                  LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE);
    VisibleRect::relativePosition(nextWords.get(), nextFrame.get(),
                                  LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE);
}

void ComparePromptBox::setIcon(const std::optional<std::string>& current,
                               const std::optional<std::string>& next,
                               std::function<void()> currentHandler,
                               std::function<void()> nextHandler) {
    // With one name missing the call ends here, and the earlier icons and handlers stay as they
    // were.
    if (!current || !next) return;
    adjustBaseViewPos();
    curIcon = putIcon(curFrame.get(), current, nullptr);
    nextIcon = putIcon(nextFrame.get(), next, nullptr);
    setIconHandler(curFrame.get(), std::move(currentHandler), kControlEventTouchDown);
    setIconHandler(nextFrame.get(), std::move(nextHandler), kControlEventTouchDown);
}

void ComparePromptBox::setIconWord(const std::optional<std::string>& word1,
                                   const std::optional<std::string>& word2,
                                   const std::optional<std::string>& color1,
                                   const std::optional<std::string>& color2) {
    if (!word1 || !word2) return;
    putWords(curWords.get(), *word1, color1);
    putWords(nextWords.get(), *word2, color2);
}
