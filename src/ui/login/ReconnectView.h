#pragma once
#include <memory>

#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Value.h"
#include "platform/native/YRLabel.h"
#include "src/ui/LoginBaseUI.h"

// The reconnect box of the game scene: the main game's text 350 and a seconds count-down (text
// 351 filled with the seconds left). No buttons; its owner adds and removes it.
class ReconnectView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<ReconnectView>;

    static Ptr create();
    ReconnectView();
    // Ends the count-down: no scheduler entry outlives the box.
    ~ReconnectView() override;

    // Stops a running count-down; a number above 0 is shown and counted down once a second to
    // 0, which stays on screen.
    void startCountDown(const yr::Value& seconds);
    // Writes the seconds (a number) into the time label, made on first use.
    void setLeftTime(const yr::Value& seconds);
    void endCountDown();

    yr::Scale9Sprite::Ptr frame;
    yr::YRLabel::Ptr textLabel, timeLabel;
    yr::TimerId countSchedule = yr::kNoTimer;

  private:
    void tick();
    double left_ = 0;
};
