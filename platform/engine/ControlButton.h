#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"

namespace yr {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

// Control events, as bits so that one handler can take several.
enum ControlEvent : int {
    kControlEventTouchDown = 1 << 0,
    kControlEventTouchDragInside = 1 << 1,
    kControlEventTouchDragOutside = 1 << 2,
    kControlEventTouchDragEnter = 1 << 3,
    kControlEventTouchDragExit = 1 << 4,
    kControlEventTouchUpInside = 1 << 5,
    kControlEventTouchUpOutside = 1 << 6,
    kControlEventTouchCancel = 1 << 7,
    kControlEventValueChanged = 1 << 8,
};

// A push button: a nine-slice background per state (normal, pressed, disabled, selected; a state
// without its own shows the normal one, selected first the pressed one), an optional title label,
// and control events from the touches that begin on it. It claims (and swallows) a touch that
// begins inside its box grown by the touch-area deltas; "touch up inside" fires once per touch, on
// release inside. The anchor point is the centre.
class ControlButton : public Node {
  public:
    using Ptr = std::shared_ptr<ControlButton>;
    using Handler = std::function<void(ControlButton* sender, int event)>;

    static Ptr create(Scale9Sprite::Ptr normalBackground);
    static Ptr create(Label::Ptr title, Scale9Sprite::Ptr normalBackground);
    static Ptr create(const std::string& title, const std::string& fontName, float fontSize);
    ControlButton();
    ~ControlButton() override;

    void setBackgroundSpriteForState(Scale9Sprite::Ptr sprite, ControlState state);
    Scale9Sprite::Ptr getBackgroundSpriteForState(ControlState state) const;
    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(Color3B color, ControlState state);
    Label::Ptr getTitleLabel() const { return title_; }
    void setTitleLabel(Label::Ptr label);
    std::string getCurrentTitle() const;

    // The button's size (0 x 0: the normal background's own size).
    void setPreferredSize(Size s);
    Size getPreferredSize() const { return preferred_; }
    // On: the background grows to the title plus margins; off: it keeps the preferred size.
    void setAdjustBackgroundImage(bool on);
    bool doesAdjustBackgroundImage() const { return adjust_; }
    void setMargins(float horizontal, float vertical);

    // Pressed buttons grow by 10 % (on by default).
    void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    // A lower number is asked first.
    void setTouchPriority(int p) { touch_.setPriority(p); }
    int getTouchPriority() const { return touch_.getPriority(); }
    // Grows the touch area beyond the box by the given amounts (design units).
    void setTouchAreaDelta(float left, float right, float top, float bottom);
    Rect touchArea() const;  // in the parent's space

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setSelected(bool on);
    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    ControlState getState() const;

    // One handler per event; events is a sum of ControlEvent bits. Replaces earlier handlers of
    // those events.
    void addHandleOfControlEvent(Handler fn, int events);
    void removeHandleOfControlEvent(int events);
    // Observers hear the events after the handlers and are never replaced (tab views).
    void addControlObserver(Handler fn, int events);
    void sendActionsForControlEvents(int events);

    // Touch phases in world coordinates (from the touch dispatcher, or tests).
    bool isTouchInside(Vec2 world) const;
    bool onTouchBegan(Vec2 world);
    void onTouchMoved(Vec2 world);
    void onTouchEnded(Vec2 world);
    void onTouchCancelled(Vec2 world);

    void onEnter() override;
    void onExit() override;

  private:
    void needsLayout();
    void setHighlighted(bool on);
    void stopTracking();

    std::map<ControlState, Scale9Sprite::Ptr> backgrounds_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color3B> titleColors_;
    Label::Ptr title_;
    Size preferred_;
    bool adjust_ = true;
    float marginH_ = 24, marginV_ = 12;
    bool zoomOnTouchDown_ = true;
    bool zoomed_ = false;
    float zoomFromX_ = 1, zoomFromY_ = 1;  // scale before the press zoom
    float deltaLeft_ = 0, deltaRight_ = 0, deltaTop_ = 0, deltaBottom_ = 0;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    bool tracking_ = false, inside_ = false;
    std::map<int, Handler> handlers_;
    std::vector<std::pair<int, Handler>> observers_;
    ControlTouch touch_;
};

}  // namespace yr
