#pragma once
#include <functional>
#include <memory>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"

namespace yr {

// A horizontal slider: a background, a progress bar up to the thumb, and a thumb that a drag
// moves. The value runs from the minimum (left) to the maximum (right); the handler hears each
// change made by a touch.
class YRControlSlider : public Node {
  public:
    using Ptr = std::shared_ptr<YRControlSlider>;
    using Handler = std::function<void(YRControlSlider* slider, float value)>;

    // Null without a background or a thumb.
    static Ptr create(Scale9Sprite::Ptr background, Scale9Sprite::Ptr progress, Sprite::Ptr thumb,
                      Size size);
    YRControlSlider(Scale9Sprite::Ptr background, Scale9Sprite::Ptr progress, Sprite::Ptr thumb,
                    Size size);

    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float getMinimumValue() const { return min_; }
    float getMaximumValue() const { return max_; }
    // Clamped to the range.
    void setValue(float v);
    float getValue() const { return value_; }
    void setHandler(Handler h) { handler_ = std::move(h); }
    void setTouchPriority(int p) { touch_.setPriority(p); }
    void setEnabled(bool on) { touch_.setEnabled(on); }

    bool onTouchBegan(Vec2 world);
    void onTouchMoved(Vec2 world);
    void onEnter() override;
    void onExit() override;

  private:
    void place();
    void valueFromPoint(Vec2 world);

    Scale9Sprite::Ptr background_, progress_;
    Sprite::Ptr thumb_;
    float min_ = 0, max_ = 1, value_ = 0;
    bool tracking_ = false;
    Handler handler_;
    ControlTouch touch_;
};

}  // namespace yr
