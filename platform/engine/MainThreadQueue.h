#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace yr {

// Worker threads post closures here; the frame loop drains them on the main thread at the start
// of a frame. Closures posted while draining run on the next drain.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> fn);
    // Runs what was queued before the call; returns how many ran.
    size_t drain();
    size_t pending() const;
    // Blocks until something is queued or the timeout passes (the idle frame loop sleeps here).
    void waitFor(int64_t micros);

private:
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> q_;
};

}  // namespace yr
