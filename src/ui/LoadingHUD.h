#pragma once
#include <functional>
#include <optional>

#include "platform/engine/Layer.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"

// The loading spinner: a turning picture over a touch-blocking layer; it removes itself after
// its delay and may run a function at that moment.
class LoadingHUD {
  public:
    LoadingHUD();
    ~LoadingHUD();
    LoadingHUD(const LoadingHUD&) = delete;
    LoadingHUD& operator=(const LoadingHUD&) = delete;

    void setDelay(std::optional<float> seconds);
    void setTouchArea(std::optional<yr::Rect> rect) { touchArea = rect; }
    void setHideFunction(std::function<void()> fn) { hideFunction = std::move(fn); }
    void show();
    bool touchHandler(const std::string& event, float x, float y);
    void removeLoadingHUD();
    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }
    // True once the delay has passed (the spinner is then off screen).
    bool isDone() const { return done_; }

    std::shared_ptr<yr::Layer> rootNode;
    yr::Sprite::Ptr loadSprite;
    float delay = 3;
    yr::TimerId removeId = yr::kNoTimer;
    std::optional<yr::Rect> touchArea;
    std::function<void()> hideFunction;

  private:
    void end();
    bool done_ = false;
};
