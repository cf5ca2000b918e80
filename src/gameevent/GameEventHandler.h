#pragma once
#include "src/gameevent/EventSystem.h"

// Base of objects that bind game events; each call goes to whatever GlobalEventSystem holds.
class GameEventHandler {
public:
    virtual ~GameEventHandler() = default;
    std::optional<EventHandle> Bind(const EventName& eventName, EventFunc fn) {
        return GlobalEventSystem->Bind(eventName, std::move(fn));
    }
    void UnBind(const std::optional<EventHandle>& handle) { GlobalEventSystem->UnBind(handle); }
    void Fire(const EventName& eventName, const yr::ValueList& args = {}) {
        GlobalEventSystem->Fire(eventName, args);
    }
};
