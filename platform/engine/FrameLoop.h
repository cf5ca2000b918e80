#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

namespace yr {

class Renderer;

// The host's frame loop: ticks the Director by its clock, draws only when something changed
// (dirty) or animates (busy), at most maxFps frames a second, and between frames sleeps until
// the scheduler's next timer falls due, work is posted to the main-thread queue, or (when
// nothing is due at all) the idle cap passes. A static screen thus costs almost nothing.
class FrameLoop {
public:
    explicit FrameLoop(Renderer* renderer, double maxFps = 60);

    // Called at each wake-up before the tick (window events, say).
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // How the loop sleeps (default: the main-thread queue's wait, which wakes on posts).
    void setWaiter(std::function<void(int64_t micros)> wait) { wait_ = std::move(wait); }
    // Longest sleep when nothing is due (signals and window events are noticed this often).
    void setIdleCapMicros(int64_t us) { idleCap_ = us; }

    // One pass: pump, tick, maybe draw. Gives the microseconds to sleep before the next pass.
    int64_t step();
    // Steps and sleeps until requestQuit().
    void run();
    // Safe from any thread and from signal handlers.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    uint64_t framesDrawn() const { return frames_; }
    uint64_t passes() const { return passes_; }
    int64_t frameIntervalMicros() const { return interval_; }

private:
    Renderer* renderer_;
    int64_t interval_;
    int64_t idleCap_ = 250'000;
    std::function<void()> pump_;
    std::function<void(int64_t)> wait_;
    std::atomic<bool> quit_{false};
    uint64_t frames_ = 0, passes_ = 0;
};

}  // namespace yr
