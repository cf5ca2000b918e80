#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/gameevent/EventSystem.h"

// Plays the login screens for the demo: with the build switch "demoAccount" set (desktop and
// test builds), it logs that account in without a password, enters the recommended server,
// creates a role on the creation screen by touches when the account has none or logs the first role
// in, and logs "demo: the sample game scene is reached" once the hero is in the game.
class DemoDriver {
public:
    DemoDriver();
    ~DemoDriver();
    DemoDriver(const DemoDriver&) = delete;
    DemoDriver& operator=(const DemoDriver&) = delete;
    // The switch's value, "" when the driver is off.
    static std::string account();

private:
  // Seconds between a screen's event and the demo's touches on it.
  static constexpr float kTouchDelay = 0.3f;
  void on(const char* event, EventFunc fn);
  // Runs fn after kTouchDelay unless the driver is gone.
  void later(std::function<void()> fn);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::optional<EventHandle>> handles_;
  bool entered_ = false;
};
