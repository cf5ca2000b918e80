#pragma once
#include <memory>
#include <vector>

#include "platform/engine/ControlButton.h"

namespace yr {

enum YRTabDirection : int { tab_horizontal = 0, tab_vertical = 1 };

// Buttons in a row (left to right) or a column (top to bottom) with a margin between; one of
// them is selected (shown in its selected look), the first at the start. A release inside a
// button selects it; the buttons' own handlers run as set by their owner.
class YRTabView : public Node {
  public:
    using Ptr = std::shared_ptr<YRTabView>;

    static Ptr create(const std::vector<ControlButton::Ptr>& buttons, float margin, int direction);
    YRTabView(const std::vector<ControlButton::Ptr>& buttons, float margin, int direction);

    void setSelControl(const ControlButton::Ptr& button);
    void setSelIndex(int index);
    int getSelIndex() const { return selected_; }
    ControlButton::Ptr getSelControl() const;
    const std::vector<ControlButton::Ptr>& getControls() const { return buttons_; }
    int getDirection() const { return direction_; }

  private:
    void layout();

    std::vector<ControlButton::Ptr> buttons_;
    float margin_;
    int direction_;
    int selected_ = -1;
};

}  // namespace yr
