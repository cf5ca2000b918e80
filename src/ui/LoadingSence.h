/*
 * Declares the cover with its two timer ids and its timings in seconds. The dots' timings are read
 * once, by the constructor, so changing them later does not alter the running animation.
 */
#pragma once
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"

// The loading cover: a full-screen picture with a loading text and three animated dots, which
// removes itself 0.1 s after its delay.
class LoadingSence {
  public:
    LoadingSence();
    ~LoadingSence();
    LoadingSence(const LoadingSence&) = delete;
    LoadingSence& operator=(const LoadingSence&) = delete;

    void setDelay(float seconds) { delay = seconds; }
    void show();
    void reBackTimeFun();
    void removeLoadingSence();
    void deleteScheduler();
    bool touchHandler(const std::string& event, float x, float y);
    void setLoadingProgress(float num) { progress_ = num; }
    std::shared_ptr<yr::Layer> getRootNode() const { return rootNode; }

    std::shared_ptr<yr::Layer> rootNode;
    // Read when show starts the timer; a later setDelay does not move a timer already running.
    float delay = 3;
    yr::TimerId removeId = yr::kNoTimer, rebackId = yr::kNoTimer;
    float reBackTime = 0.1f;
    float fadeIn = 0.2f;
    float time = 0.05f;
    // Permission to remove the root; show takes it back.
    bool bRemove = false;
    yr::Sprite::Ptr background;
    yr::Sprite::Ptr font;
    // Only the dots whose picture was found, so it may hold fewer than three.
    std::vector<yr::Sprite::Ptr> point;

  private:
    void stopTimers();
    float progress_ = 0;
};
