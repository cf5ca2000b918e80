/*
 * Declares a box whose description can be longer than its window, since the text lives in a scroll
 * view.
 */
#pragma once
#include "src/ui/utils/PromptBox/BasePromptBox.h"

// One item: its icon frame, its name under it and a scrolling description beside it.
class DescribePromptBox : public BasePromptBox {
  public:
    DescribePromptBox();
    static Ptr create() { return std::make_shared<DescribePromptBox>(); }
    void setIcon(const std::string& name, std::function<void()> handler = nullptr);
    // Takes a ready-made node in place of an icon name; the handler still goes on the frame.
    void setIcon(const yr::Node::Ptr& node, std::function<void()> handler = nullptr);
    void setIconWord(const std::string& word,
                     const std::optional<std::string>& color = std::nullopt);
    void setDescrition(const std::string& text,
                       const std::optional<std::string>& color = std::nullopt);
    void adjustBaseViewPos() override;

    yr::ControlButton::Ptr iconFrame;
    yr::Node::Ptr icon;
    yr::Node::Ptr wordHolder;
    yr::YRScrollView::Ptr scrollView;
    // The plate behind the text; adjustBaseViewPos can do without it.
    yr::Scale9Sprite::Ptr scrollBg;
};
