/*
 * Keeps at most one scheduler entry, whose id doubles as the running flag. The destructor
 * unschedules it because the callback captures this.
 */
#include "src/utils/ScheduleObject.h"

#include "platform/engine/Director.h"
#include "src/common/GameError.h"

ScheduleObject::ScheduleObject(std::function<void()> func, float delay) {
    startSchedule(std::move(func), delay);
}

ScheduleObject::~ScheduleObject() { stopSchedule(); }

std::unique_ptr<ScheduleObject> ScheduleObject::create(std::function<void()> func,
                                                       std::optional<float> delay) {
    if (!func || !delay) return nullptr;
    return std::make_unique<ScheduleObject>(std::move(func), *delay);
}

void ScheduleObject::startSchedule(std::function<void()> func, float delay) {
    if (!func || scheduleId != yr::kNoTimer) return;
    func_ = std::move(func);
    scheduleId = yr::Director::getInstance().scheduler().schedule(
        [this](float) {
            // Copying the function and clearing the timer come before the call, so the function
            // may start this timer again, which overwrites func_, or destroy the object: nothing
            // after the call uses this.
            auto fn = func_;
            stopSchedule();
            protectedCall(fn);
        },
        delay);
}

void ScheduleObject::stopSchedule() {
    if (scheduleId == yr::kNoTimer) return;
    yr::Director::getInstance().scheduler().unschedule(scheduleId);
    scheduleId = yr::kNoTimer;
}
