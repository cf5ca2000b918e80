#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/gameevent/EventSystem.h"

// Watches the screens the test robot passes and writes each one, a moment after it opens, to
// the folder of the build switch "robotScreens" as slot<N>-<view key>.png (the game scene as
// GameScene). It only draws: it touches nothing and changes nothing.
class LoginGuajiScreens {
  public:
    static constexpr float kShotDelay = 0.1f, kGameShotDelay = 11.0f;
    // The switch's folder, "" when no shots are wanted.
    static std::string folder();

    LoginGuajiScreens();
    ~LoginGuajiScreens();
    LoginGuajiScreens(const LoginGuajiScreens&) = delete;
    LoginGuajiScreens& operator=(const LoginGuajiScreens&) = delete;

  private:
    void shootLater(const std::string& key, float delay);
    std::vector<std::optional<EventHandle>> handles_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
