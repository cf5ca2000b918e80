#include "platform/engine/FrameLoop.h"

#include <algorithm>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Director.h"
#include "platform/engine/MainThreadQueue.h"

namespace yr {

FrameLoop::FrameLoop(Renderer* renderer, double maxFps)
    : renderer_(renderer), interval_(int64_t(1e6 / std::max(1.0, maxFps))) {}

int64_t FrameLoop::step() {
    Director& d = Director::getInstance();
    int64_t start = d.clock().nowMicros();
    ++passes_;
    // The top-level guard: an error that leaves input handling or the tick is reported, and
    // the frame goes on.
    if (pump_) guardCallback(pump_);
    guardCallback([&] { d.tickByClock(); });
    // Actions on hidden nodes keep their timing (the loop stays at its frame rate) but draw
    // nothing.
    if (renderer_ && (d.isDirty() || d.busyOnScreen())) {
        d.setRenderer(renderer_);
        d.drawFrame();
        ++frames_;
    }
    if (quit_) return 0;
    int64_t used = d.clock().nowMicros() - start;
    int64_t nextFrame = std::max<int64_t>(0, interval_ - used);
    if (MainThreadQueue::instance().pending() > 0 || d.isDirty() || d.busy()) return nextFrame;
    int64_t due = d.scheduler().microsUntilNextDue();
    if (due < 0) return idleCap_;
    // Never faster than the frame rate, never later than the timer.
    return std::max(nextFrame, std::min(due, idleCap_));
}

void FrameLoop::run() {
    auto wait = wait_ ? wait_ : [](int64_t us) { MainThreadQueue::instance().waitFor(us); };
    while (!quit_) {
        int64_t sleep = step();
        if (quit_) break;
        if (sleep > 0) wait(sleep);
    }
}

}  // namespace yr
