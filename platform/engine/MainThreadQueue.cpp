/*
 * Hands closures from posting threads to the thread that drains them, using one mutex and a
 * condition variable that wakes a waiting frame loop.
 */
#include "platform/engine/MainThreadQueue.h"

#include <chrono>

#include "platform/engine/CallbackGuard.h"

namespace yr {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        q_.push_back(std::move(fn));
    }
    cv_.notify_one();
}

size_t MainThreadQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mu_);
        // The swap lets closures run unlocked, so one of them may post again without deadlock.
        batch.swap(q_);
    }
    for (auto& fn : batch) guardCallback(fn);
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mu_);
    return q_.size();
}

void MainThreadQueue::waitFor(int64_t micros) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!q_.empty() || micros <= 0) return;
    // The wait releases the mutex so post can get in, and the predicate filters spurious wake-ups.
    cv_.wait_for(lock, std::chrono::microseconds(micros), [this] { return !q_.empty(); });
}

}  // namespace yr
