#pragma once
// The client's frames on the real clock for the end-to-end tests.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/script/ScriptHost.h"

namespace e2e {

// Runs frames (draining the main-thread queue) until `done` holds or the time is up.
inline bool framesUntil(const std::function<bool()>& done, double seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().tickByClock();
    }
    return done();
}

// What an in-process client needs besides its configuration: an in-memory credential store,
// user defaults in the data folder, the assets and the sample main game's scripts.
inline void useClientFiles(const std::filesystem::path& dataDir) {
    yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
    yr::UserDefault::getInstance().setStorePath((dataDir / "UserDefault.json").string());
    yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) + "/assets");
    yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
    yr::ScriptHost::instance().setScriptFolder(std::string(LOGIN_SOURCE_DIR) + "/assets/scripts");
}

}  // namespace e2e
