/*
 * Gives a scroll view an arrow at each end, both made from the same picture, and shows or hides
 * them. A null view is logged and ignored.
 */
#include "src/ui/utils/LoginScrollIndicator.h"

#include "platform/engine/Log.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"

using namespace yr;

void LoginScrollIndicator::createIndicator(YRScrollView* scrollView) {
    if (!scrollView) {
        log("targetScrollView error");
        return;
    }
    auto head = createSpriteWithFrameName(RES(Value("directtips.png")));
    auto tail = createSpriteWithFrameName(RES(Value("directtips.png")));
    // Both sprites are needed; if either is missing the view is left unchanged.
    if (!head || !tail) {
        log("indicatorName error , can't create indicator");
        return;
    }
    // Only the head is turned; the tail keeps the picture's own direction.
    head->setRotation(scrollView->getDirection() == kYRScrollViewDirectionVertical ? 180 : -90);
    scrollView->setIndicator(head, tail);
}

void LoginScrollIndicator::setIndicatorVisible(YRScrollView* scrollView, bool shown) {
    if (!scrollView) {
        log("targetScrollView error");
        return;
    }
    scrollView->setIndicatorVisible(shown);
}
