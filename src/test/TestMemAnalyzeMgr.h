#pragma once
#include <memory>

#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Scheduler.h"
#include "platform/native/YRLabel.h"

// The memory analyser bar: a bar at the top centre of the dialog layer, in front of everything,
// whose label shows the live engine-object count, refreshed every second. Its timer stops and
// its bar goes with it.
class TestMemAnalyzeMgr {
  public:
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr int kZOrder = 100000;

    TestMemAnalyzeMgr();
    ~TestMemAnalyzeMgr();
    TestMemAnalyzeMgr(const TestMemAnalyzeMgr&) = delete;
    TestMemAnalyzeMgr& operator=(const TestMemAnalyzeMgr&) = delete;

    // The label's text for a count.
    static std::string caption(long long count);

    yr::Scale9Sprite::Ptr bg;
    yr::YRLabel::Ptr label;
    yr::TimerId testSchId = yr::kNoTimer;

  private:
    void refresh();
};
