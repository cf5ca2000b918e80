#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/ControlButton.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/native/YRBagGridBox.h"
#include "platform/native/YRBaseControl.h"
#include "platform/native/YRCheckBox.h"
#include "platform/native/YRControlSlider.h"
#include "platform/native/YRJoyRocker.h"
#include "platform/native/YRLabel.h"
#include "platform/native/YRProgressBar.h"
#include "platform/native/YRRichLabel.h"
#include "platform/native/YRScrollView.h"
#include "platform/native/YRTabView.h"
#include "platform/native/YRTableView.h"

// The widget creators every view builds with. Frame names come through RES; file names name
// loose image files. A missing picture gives nothing (callers test the result).

// While on, a frame name the frame cache lacks is loaded as a loose file of the same name.
extern bool _DEBUG_IMAGE;

yr::Sprite::Ptr createSpriteWithFrameName(const std::string& frameName,
                                          std::optional<yr::Size> size = std::nullopt);
yr::Sprite::Ptr createSpriteWithFileName(const std::string& fileName);
// Copies of the frame side by side across the window width; nothing for a missing frame or one
// of no width.
yr::Node::Ptr createSpriteByCopy(const std::string& frameName, int direction = 0);

yr::YRLabel::Ptr createLabelWithStringFontSizeColorAndDimension(
    const std::string& text, const std::string& font, float fontSize, yr::Color3B color,
    std::optional<yr::Size> dimensions = std::nullopt);
struct LabelConfig {
    std::string font = "Arial";
    std::string size;   // font-size name (FSIZE)
    std::string color;  // colour name (FCOLOR)
};
yr::YRLabel::Ptr createLabelWithConfig(const LabelConfig& config, const std::string& text,
                                       std::optional<yr::Size> dimensions = std::nullopt);
yr::YRRichLabel::Ptr createRichLabel(std::optional<yr::Size> size = std::nullopt);
yr::YRRichLabel::Ptr createRichLabelWithRichText(const std::string& markup);

yr::Scale9Sprite::Ptr createScale9SpriteWithFrameName(
    const std::string& frameName, std::optional<yr::Rect> capInsets = std::nullopt);
yr::Scale9Sprite::Ptr createScale9SpriteWithFrameNameAndSize(
    const std::string& frameName, yr::Size size, std::optional<yr::Rect> capInsets = std::nullopt);
yr::Scale9Sprite::Ptr createScale9SpriteWithFileName(
    const std::string& fileName, std::optional<yr::Rect> capInsets = std::nullopt);

yr::ControlButton::Ptr createButton(const yr::Scale9Sprite::Ptr& normal,
                                    const yr::Scale9Sprite::Ptr& selected = nullptr,
                                    std::optional<yr::Size> size = std::nullopt);
yr::ControlButton::Ptr createButtonWithFramename(
    const std::optional<std::string>& normalFrameName,
    const std::optional<std::string>& selectedFrameName = std::nullopt,
    std::optional<yr::Size> size = std::nullopt);
yr::ControlButton::Ptr createButtonWithFilename(
    const std::optional<std::string>& normalFileName,
    const std::optional<std::string>& selectedFileName = std::nullopt,
    std::optional<yr::Size> size = std::nullopt);
// A frame button that calls `onPress` once for a short touch released inside it, and `onLongPress`
// every 0.05 s while it is held past 0.3 s. Its timers stop when it leaves the screen.
yr::ControlButton::Ptr createLongPressButton(const std::string& normalFrameName,
                                             const std::string& selectedFrameName,
                                             std::function<void()> onPress,
                                             std::function<void()> onLongPress);

yr::EditBox::Ptr createEditBoxWithSizeAndBackground(
    yr::Size size, const std::optional<std::string>& background,
    std::optional<yr::Rect> capInsets = std::nullopt);
yr::YRScrollView::Ptr createScrollViewWithSize(yr::Size viewSize);
yr::YRTableView::Ptr createTableView(yr::YRTableView::DataHandler handler, yr::Size viewSize);
yr::YRTabView::Ptr createTabView(const std::vector<yr::ControlButton::Ptr>& buttons, float margin,
                                 int direction);
yr::YRCheckBox::Ptr createCheckButton(const std::string& normalFrame,
                                      const std::string& selectedFrame, const void* target,
                                      yr::YRCheckBox::Action action);
yr::YRBaseControl::Ptr createRadioButton();
yr::YRBagGridBox::Ptr createGridBox(int columns, yr::Size slotSize, int slotCount, float margin);
yr::YRJoyRocker::Ptr createJoyRock(float radius, const std::string& knobFrame,
                                   const std::string& baseFrame, bool follow);
struct ProgressBarParts {
    yr::YRProgressBar::Ptr bar;
    yr::Scale9Sprite::Ptr background;
    yr::Scale9Sprite::Ptr barSprite;
};
ProgressBarParts createProgressBar(const std::string& backgroundFrame, const std::string& barFrame,
                                   yr::Size size);
yr::Node::Ptr createStyleTextLable(const std::string& text, const std::string& artName);
yr::Node::Ptr createAtlasNumber(const std::optional<std::string>& atlasName,
                                std::optional<long long> number);
yr::YRControlSlider::Ptr createControlSlider(const yr::Scale9Sprite::Ptr& background,
                                             const yr::Scale9Sprite::Ptr& progress,
                                             const yr::Sprite::Ptr& thumb);
yr::YRControlSlider::Ptr createYRControlSlider(const yr::Scale9Sprite::Ptr& background,
                                               const yr::Scale9Sprite::Ptr& progress,
                                               const yr::Sprite::Ptr& thumb, yr::Size size);
// Frame animation of a sprite over base + index + ".png", first to last inclusive.
std::shared_ptr<yr::FiniteTimeAction> createAnimate(const std::string& baseName, int lastIndex,
                                                    float delayPerFrame, int firstIndex = 0);
// The main game's actor view and page indicator: not part of the login (always nothing here).
yr::Node::Ptr createBaseActorView(int modelId);
yr::Node::Ptr createPageIndicateView(int pageCount, int currentPage);
