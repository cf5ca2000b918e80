/*
 * Declares a taller compare box: the upper pair keeps its inherited setters, and the lower panel
 * has its own.
 */
#pragma once
#include "src/ui/utils/PromptBox/ComparePromptBox.h"

// The compare box with a lower panel for the best item and an exchange button.
class WeaponComparePromptBox : public ComparePromptBox {
  public:
    WeaponComparePromptBox();
    static Ptr create() { return std::make_shared<WeaponComparePromptBox>(); }
    void setBestLabel(const std::string& text);
    void setBestWord(const std::string& word);
    void setBestIcon(const std::string& name, std::function<void()> handler = nullptr);
    void setExchangeBtn(const std::string& title, Handler handler, const yr::Value& arg = {});
    void adjustBaseViewPos() override;

    // Anchor of the lower part; without it adjustBaseViewPos leaves that part unplaced.
    yr::Scale9Sprite::Ptr lowerBg;
    yr::YRLabel::Ptr bestLabel;
    yr::ControlButton::Ptr bestFrame;
    yr::Node::Ptr bestWords;
    yr::Node::Ptr bestIcon;
    // Null until setExchangeBtn fills it, hence the check in the placement.
    yr::ControlButton::Ptr exchangeBtn;
    yr::Node::Ptr exchangeFace;
};
