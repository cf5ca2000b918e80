/*
 * Shows a value from 0 to 100 by stretching a nine-slice sprite to that share of the node's width,
 * over an optional background that keeps the full size.
 */
#include "platform/native/YRProgressBar.h"

#include <algorithm>
#include <cmath>

namespace yr {

YRProgressBar::Ptr YRProgressBar::create(Scale9Sprite::Ptr bar, Size size,
                                         Scale9Sprite::Ptr background) {
    if (!bar) return nullptr;
    return std::make_shared<YRProgressBar>(std::move(bar), size, std::move(background));
}

YRProgressBar::YRProgressBar(Scale9Sprite::Ptr bar, Size size, Scale9Sprite::Ptr background)
    : bar_(std::move(bar)), background_(std::move(background)) {
    Node::setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    if (background_) {
        background_->setPreferredSize(size);
        background_->setAnchorPoint({0, 0});
        background_->setPosition(0, 0);
        addChild(background_, -1);
    }
    bar_->setAnchorPoint({0, 0});
    bar_->setPosition(0, 0);
    addChild(bar_);
    setPercentage(0);
}

void YRProgressBar::setPercentage(float p) {
    // NaN is tested first because a clamp does not reliably turn it into a number in range.
    percent_ = std::isnan(p) ? 0 : std::clamp(p, 0.f, 100.f);
    Size s = getContentSize();
    // The width comes from the content size at this moment: 200 wide at 25 percent gives a bar of
    // 50.
    bar_->setPreferredSize({s.width * percent_ / 100, s.height});
    bar_->setVisible(percent_ > 0);
}

}  // namespace yr
