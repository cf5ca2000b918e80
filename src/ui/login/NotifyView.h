#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ControlButton.h"
#include "platform/native/YRLabel.h"
#include "platform/native/YRScrollView.h"
#include "platform/native/YRTabView.h"
#include "src/object/manager/NotifyManager.h"
#include "src/ui/LoginBaseUI.h"

// The notice board: one tab per current notice with a text, its title over the text area and
// its text scrolling below. A dialog of the dialog layer, made anew for each showing; its close
// button takes it off and destroys it. Notice texts come from the server and go into plain
// labels only.
class NotifyView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<NotifyView>;

    // A new board of the notices `notices` holds, earliest start first.
    static Ptr create(const NotifyManager& notices);
    explicit NotifyView(const NotifyManager& notices);

    void setSwallowAllTouch(bool flag) { isSwallowAllTouch = flag; }
    // Shows the notice at `position` of notifyList and hides every other one.
    void showTitleAndContent(size_t position, const NotifyManager::NotifyPtr& notice);
    bool touchHandler(const std::string& event, float x, float y) override;
    void close() override;

    std::vector<NotifyManager::NotifyPtr> notifyList;
    bool isSwallowAllTouch = false;

    // One tab per notice position; empty entries for notices without a tab.
    struct Tab {
        yr::ControlButton::Ptr button;
        yr::YRLabel::Ptr title;
        yr::YRLabel::Ptr text;
    };
    std::vector<Tab> tabs;
    yr::Scale9Sprite::Ptr innerBg, tabColumnBg, textAreaBg, titleBar;
    yr::YRScrollView::Ptr scrollView;
    yr::YRTabView::Ptr tabView;

  private:
    void buildFrame();
    void buildTabs();
};
