#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Sprite.h"

namespace yr {

// A box that a tap toggles: the normal frame always, the selected frame over it while selected.
// The action is called with the box after each change made by a tap (setSelect is silent).
class YRCheckBox : public Node {
  public:
    using Ptr = std::shared_ptr<YRCheckBox>;
    using Action = std::function<void(YRCheckBox* box)>;

    static Ptr create();
    YRCheckBox();
    // Frames are sprite-frame names (a loose file of the name when the cache lacks it).
    // False (and a log line) when the normal frame cannot be loaded.
    bool initControl(const std::string& normalFrame, const std::string& selectedFrame,
                     Action action);
    void setSelect(bool on);
    bool getSelect() const { return selected_; }
    void setEnabled(bool on) { touch_.setEnabled(on); }
    bool isEnabled() const { return touch_.isEnabled(); }
    void setTouchPriority(int p) { touch_.setPriority(p); }

    bool onTouchBegan(Vec2 world);
    void onTouchEnded(Vec2 world);
    void onEnter() override;
    void onExit() override;

  private:
    bool inside(Vec2 world) const;

    Sprite::Ptr normal_, selectedSprite_;
    bool selected_ = false;
    bool pressing_ = false;
    Action action_;
    ControlTouch touch_;
};

// A sprite of a frame name, or of a loose file of that name; null when neither loads.
Sprite::Ptr spriteOfFrameOrFile(const std::string& name);

}  // namespace yr
