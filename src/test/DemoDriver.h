#pragma once
#include <optional>
#include <string>
#include <vector>

#include "src/gameevent/EventSystem.h"

// Plays the login screens for the demo: with the build switch "demoAccount" set (desktop and
// test builds), it types that account into the account screen and presses its buttons, presses
// enter on the server entry screen, creates a role on the creation screen (a random head, the
// drawn name) when the account has none or logs the first role in. In the sample game it logs
// "demo: the sample game scene is reached; pressing its log out button", presses that button, goes
// through the screens again from the fetch screen, and logs "demo: the sample game scene is reached
// again after logging out" once the hero is in the game the second time. With "demoScreens" set to
// a folder, each screen it passes is also written there as <key>.png.
class DemoDriver {
  public:
    DemoDriver();
    ~DemoDriver();
    DemoDriver(const DemoDriver&) = delete;
    DemoDriver& operator=(const DemoDriver&) = delete;
    // The switch's value, "" when the driver is off.
    static std::string account();

  private:
    void on(const char* event, EventFunc fn);
    // After the screen has had `delay` seconds to come up: its shot, then `act`.
    void later(const std::string& screen, float delay, std::function<void()> act);
    std::vector<std::optional<EventHandle>> handles_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    enum class Round { First, LoggingOut, Again, Done };
    Round round_ = Round::First;
};
