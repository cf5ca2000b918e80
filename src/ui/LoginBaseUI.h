#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ControlButton.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Value.h"
#include "src/ui/CalloutTarget.h"

namespace TitleAlign {
inline constexpr int Left = 1;
inline constexpr int Center = 2;
}  // namespace TitleAlign
namespace ClosebtnType {
inline constexpr int Close = 1;
inline constexpr int Back = 2;
}  // namespace ClosebtnType

// Base of every view and dialog: a root layer that swallows the touches inside it, a content
// node for the view's widgets, one of the frame styles, a title and the close contract through
// which the UI manager hides the view. Every callout of a view (hooks, callbacks of its buttons
// and timers) runs through callOut, so a callback may close, hide, release or replace the view.
class LoginBaseUI : public CalloutTarget {
  public:
    using Ptr = std::shared_ptr<LoginBaseUI>;
    LoginBaseUI();
    virtual ~LoginBaseUI();
    LoginBaseUI(const LoginBaseUI&) = delete;
    LoginBaseUI& operator=(const LoginBaseUI&) = delete;

    // Hooks of the UI manager: called only where a view says it defines them.
    virtual bool hasOnEnter() const { return false; }
    virtual void onEnter(const yr::Value& /*arg*/) {}
    virtual bool hasOnExit() const { return false; }
    virtual void onExit() {}
    // Exactly false keeps the view open.
    virtual std::optional<bool> onCloseBtnClick() { return true; }
    virtual void close();
    // Root touch hook for every phase: claims (true) a touch that begins inside the root.
    virtual bool touchHandler(const std::string& event, float x, float y);
    virtual void registerScriptTouchHandler();
    virtual yr::Node::Ptr getNodeByName(const std::string& /*name*/) { return nullptr; }

    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }
    yr::Node::Ptr getContentNode() const { return contentNode; }
    void addChild(const yr::Node::Ptr& node, std::optional<int> z = std::nullopt,
                  std::optional<int> tag = std::nullopt);
    void removeChild(const yr::Node::Ptr& node);
    void removeFromRootNode(const yr::Node::Ptr& node);
    void makeMeCenter();
    void setVisiableCloseBtn(bool shown);
    void setFormImage(const yr::Node::Ptr& node, std::optional<yr::Vec2> offset = std::nullopt);
    void setFormTitle(const yr::Node::Ptr& node, int align = TitleAlign::Left);
    void addTopLeftNode(const yr::Node::Ptr& node, const yr::Node::Ptr& title = nullptr,
                        std::optional<yr::Vec2> pos = std::nullopt);
    void SetSize(yr::Size size);
    void updateContentNode();

    // Frame builders (sizes before the UI scale unless said otherwise).
    void init(std::optional<yr::Size> size = std::nullopt,
              std::optional<yr::Vec2> pos = std::nullopt);
    yr::Size initFullScreen();
    yr::Size initHalfScreen();
    void createCloseBtn(std::optional<yr::Vec2> offset = std::nullopt);
    void myInit(std::optional<yr::Size> size = std::nullopt,
                std::optional<yr::Vec2> pos = std::nullopt);
    void myCreateBgDi(float offsetX = 58, float offsetY = -55,
                      std::optional<float> width = std::nullopt,
                      std::optional<float> height = std::nullopt,
                      const std::string& image = "common_dishe.png");
    void myCreateCloseBtn(std::optional<yr::Vec2> offset = std::nullopt);
    void createVipFrame(std::optional<yr::Size> size, const yr::Node::Ptr& title = nullptr,
                        std::optional<yr::Vec2> offset = std::nullopt);
    void createVipFrameCloseBtn(int kind, std::function<void()> onClick = nullptr,
                                std::optional<yr::Vec2> offset = std::nullopt);
    void initWithBg(yr::Size size, const std::string& image = "login_squares_bg1.png",
                    bool showClose = false, bool showTitlePlate = false,
                    std::optional<yr::Rect> insets = std::nullopt);
    yr::Sprite::Ptr myCreateBottomDi(std::optional<yr::Size> size = std::nullopt,
                                     std::optional<yr::Vec2> offset = std::nullopt);
    void myCreateBottomCorner(const std::string& kind = "com_kuang_ui");

    void showLoadingHUD(float delay, std::function<void()> onEnd = nullptr,
                        std::optional<yr::Rect> touchArea = std::nullopt);
    void hideLoadingHUD();
    // Developer reload: code runs only from signed packages, so this only logs.
    void reload();

    // Keeps a dialog that nobody else owns alive while its root lives (released by close(), or
    // when the UI manager empties the dialog layer).
    static void keepAliveByRoot(const Ptr& view);
    static void releaseKeptByRoot(yr::Node* root);

    // Fields of the view.
    std::shared_ptr<yr::Layer> rootNode;
    yr::Node::Ptr contentNode;
    std::string viewName;
    yr::Size viewSize;
    yr::Scale9Sprite::Ptr background;
    yr::Scale9Sprite::Ptr bg_di;
    yr::ControlButton::Ptr btnClose;
    yr::ControlButton::Ptr btnVipCloseBtn;
    yr::Scale9Sprite::Ptr dsBG, loginBG;
    yr::Node::Ptr formTitle;
    yr::Node::Ptr formImage, imageBg;
    yr::Node::Ptr topLeftNode;
    yr::Node::Ptr titleBg;  // a subclass's title plate, placed by SetSize
    bool enableReload = false;
    std::string packageName;

  protected:
    // The frame at a size already multiplied by the UI scale (init scales, then calls this).
    void initScaled(yr::Size frame, std::optional<yr::Vec2> pos);
    // The close button's reaction: onCloseBtnClick, then close() unless it returned false or
    // the hook's callback disowned the view.
    void closeButtonPressed();
    bool placeCloseButton(yr::Vec2 offset, int event);

  private:
    void addReloadButton(const std::string& frame, float gap, bool onTouchDown);
};
