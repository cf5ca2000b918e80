/*
 * Keeps one rich label inside a vertical scroll view: each append or clear changes the label first
 * and then refits the content to its new height.
 */
#include "platform/native/YRRichBox.h"

#include <algorithm>

namespace yr {

YRRichBox::Ptr YRRichBox::create(Size viewSize) {
    return std::make_shared<YRRichBox>(viewSize);
}

YRRichBox::YRRichBox(Size viewSize) : YRScrollView(viewSize) {
    setDirection(kYRScrollViewDirectionVertical);
    label_ = YRRichLabel::create();
    label_->setDimensions({viewSize.width, 0});
    label_->setAnchorPoint({0, 1});
    addChild(label_);
    refit();
}

void YRRichBox::refit() {
    Size v = getViewSize();
    Size l = label_->getContentSize();
    // The content is never lower than the view: a 50 high text in a 200 high view gives 200, and
    // the label hangs from the top.
    setContentSize({v.width, std::max(v.height, l.height)});
    label_->setPosition(0, getContainerSize().height);
    // Show the newest text at the bottom.
    setContentOffset({0, 0});
}

void YRRichBox::appendFormatText(const std::string& markup) {
    label_->appendFormatText(markup);
    refit();
}

void YRRichBox::clearAll() {
    label_->clearAll();
    refit();
}

}  // namespace yr
