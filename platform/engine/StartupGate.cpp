/*
 * One process-wide flag behind a mutex: waiters sleep on the condition variable until open() sets
 * it or wake() makes them test `cancelled()` again.
 */
#include "platform/engine/StartupGate.h"

#include <condition_variable>
#include <mutex>

namespace yr::StartupGate {

namespace {

struct Gate {
    std::mutex mu;
    std::condition_variable changed;
    bool open = true;
};

Gate& gate() {
    static Gate g;
    return g;
}

}  // namespace

void close() {
    std::lock_guard<std::mutex> lock(gate().mu);
    gate().open = false;
}

void open() {
    {
        std::lock_guard<std::mutex> lock(gate().mu);
        if (gate().open) return;
        gate().open = true;
    }
    gate().changed.notify_all();
}

bool isOpen() {
    std::lock_guard<std::mutex> lock(gate().mu);
    return gate().open;
}

bool waitOpen(std::chrono::milliseconds limit, const std::function<bool()>& cancelled) {
    std::unique_lock<std::mutex> lock(gate().mu);
    // `cancelled()` runs with the gate's mutex held, so it must not call into the gate.
    gate().changed.wait_for(lock, limit, [&] { return gate().open || cancelled(); });
    return gate().open;
}

// Passing through the mutex keeps the notification from falling between a waiter's test of
// `cancelled()` and its sleep.
void wake() {
    { std::lock_guard<std::mutex> lock(gate().mu); }
    gate().changed.notify_all();
}

}  // namespace yr::StartupGate
