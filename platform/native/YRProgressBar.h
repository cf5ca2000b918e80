#pragma once
#include <memory>

#include "platform/engine/Scale9Sprite.h"

namespace yr {

// A bar over a background, both nine-slice and of the bar's size; the bar is drawn from the
// left edge to the percentage of the width.
class YRProgressBar : public Node {
  public:
    using Ptr = std::shared_ptr<YRProgressBar>;
    // Null without a bar sprite.
    static Ptr create(Scale9Sprite::Ptr bar, Size size, Scale9Sprite::Ptr background = nullptr);
    YRProgressBar(Scale9Sprite::Ptr bar, Size size, Scale9Sprite::Ptr background);

    // 0..100 (clamped; not-a-number counts as 0).
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    Scale9Sprite::Ptr getBar() const { return bar_; }
    Scale9Sprite::Ptr getBackground() const { return background_; }

  private:
    Scale9Sprite::Ptr bar_, background_;
    float percent_ = 0;
};

}  // namespace yr
