#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Scheduler.h"

// A one-shot timer: runs its function once, `delay` seconds after the start (0: next frame).
// An exception leaving the function is logged by the error handler.
class ScheduleObject {
public:
    ScheduleObject(std::function<void()> func, float delay);
    ~ScheduleObject();
    ScheduleObject(const ScheduleObject&) = delete;
    ScheduleObject& operator=(const ScheduleObject&) = delete;

    // Nothing without a function.
    static std::unique_ptr<ScheduleObject> create(std::function<void()> func, std::optional<float> delay);
    // Nothing when no function is given or a timer is already set.
    void startSchedule(std::function<void()> func, float delay = 0);
    void stopSchedule();

    yr::TimerId scheduleId = yr::kNoTimer;

private:
    std::function<void()> func_;
};
