#pragma once
#include <memory>

#include "platform/native/YRScrollView.h"
#include "src/ui/LoginBaseUI.h"

// The memory information view (view key "TestMemInfoView"): a full-screen frame that starts the
// main game's UI test of "InstanceView" and shows a column of 15 equipment icons in a scroll view.
class TestMemInfoView : public LoginBaseUI {
  public:
    static constexpr const char* kKey = "TestMemInfoView";
    static constexpr int kRows = 15;
    static std::shared_ptr<TestMemInfoView> create();
    TestMemInfoView();
    ~TestMemInfoView() override;

    // The label "LabelTesting" at the top left (the view does not call it).
    void testLabel();

    yr::YRScrollView::Ptr scrollView;
    yr::Node::Ptr scrollNode;
};
