#pragma once
// The client's frames on the real clock for the end-to-end tests.
#include <chrono>
#include <functional>

#include "platform/engine/Director.h"
#include "platform/engine/MainThreadQueue.h"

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

}  // namespace e2e
