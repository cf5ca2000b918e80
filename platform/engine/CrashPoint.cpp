/*
 * Counts file-system steps and written bytes once armed, and kills the process when the chosen
 * count is reached. Callers pair allow and wrote around a write, so the byte count can stop
 * exactly at the limit.
 */
#include "platform/engine/CrashPoint.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace yr::crashpoint {
namespace {

std::atomic<bool> armed{false};
std::atomic<int64_t> steps{0}, bytes{0};
Unit unit = Unit::Step;
int64_t killAt = 0;

[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

}  // namespace

void arm(Unit u, int64_t at) {
    steps = 0;
    bytes = 0;
    unit = u;
    killAt = at;
    armed = true;
}

Counts counts() {
    return {steps.load(), bytes.load()};
}

void step() {
    if (!armed.load(std::memory_order_relaxed)) return;
    int64_t s = ++steps;
    if (unit == Unit::Step && s == killAt) die();
}

size_t allow(size_t n) {
    if (!armed.load(std::memory_order_relaxed) || unit != Unit::Byte || killAt <= 0) return n;
    // With killAt 100 and 90 bytes written, a request for 30 is cut to 10; wrote(10) then reaches
    // 100 and kills.
    int64_t left = killAt - bytes.load();
    if (left <= 0) return n;  // already past it (another path raced ahead)
    return static_cast<size_t>(left) < n ? static_cast<size_t>(left) : n;
}

void wrote(ssize_t n) {
    if (!armed.load(std::memory_order_relaxed) || n <= 0) return;
    int64_t b = bytes += n;
    if (unit == Unit::Byte && killAt > 0 && b >= killAt) die();
}

}  // namespace yr::crashpoint
