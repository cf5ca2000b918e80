#pragma once
#include <cstdint>

namespace yr {

// The engine's one clock. Time is kept in whole microseconds so that timers of 0.05 s add up
// exactly; the frame loop reads it once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMicros() const = 0;
    int64_t nowMillis() const { return nowMicros() / 1000; }
};

class SteadyClock final : public Clock {
public:
    int64_t nowMicros() const override;
};

// Tests move this clock by hand; Director::advance() ticks the engine by the same amount.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startMicros = 1'000'000'000) : now_(startMicros) {}
    int64_t nowMicros() const override { return now_; }
    void advanceMicros(int64_t us) { now_ += us; }

private:
    int64_t now_;
};

inline int64_t secondsToMicros(double s) { return static_cast<int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }

}  // namespace yr
