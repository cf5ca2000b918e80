/*
 * Delivers named events to their bound functions directly, inside the caller's Fire(). EventSystem
 * finds the Event for a name, which is made at the first bind, and the Event keeps its functions
 * under rising ids. The handle from a bind carries name and id back to the unbind.
 */
#include "src/gameevent/EventSystem.h"

#include <vector>

#include "platform/engine/Log.h"
#include "src/common/GameError.h"

std::unique_ptr<EventSystem> GlobalEventSystem;

EventHandle Event::Bind(EventFunc fn) {
    // Counted up first, so ids start at 1 and the 0 of a default handle matches no binding.
    ++bind_name_count;
    EventHandle h(event_name, bind_name_count);
    h.marked_ = true;
    event_func_list[bind_name_count] = std::move(fn);
    return h;
}

void Event::UnBind(const EventHandle& handle) {
    if (!handle.marked() || handle.event_name != event_name) return;
    event_func_list.erase(handle.bind_id);
}

void Event::Fire(const yr::ValueList& args) {
    // The ids are copied because a bound function may change the map. With 1, 2 and 3 bound, if 1
    // unbinds 2 and binds 4, this firing calls 1 and 3 only.
    std::vector<int> ids;
    ids.reserve(event_func_list.size());
    for (const auto& [id, fn] : event_func_list)
        if (fn) ids.push_back(id);
    for (int id : ids) {
        auto it = event_func_list.find(id);
        if (it == event_func_list.end() || !it->second) continue;
        EventFunc fn = it->second;  // the function may unbind itself while it runs
        fn(args);
    }
}

std::optional<EventHandle> EventSystem::Bind(const EventName& eventName, EventFunc fn) {
    if (!eventName) {
        yr::log("Try to bind to a nil event_name");
        return std::nullopt;
    }
    auto it = event_list.find(*eventName);
    Event& ev = it != event_list.end() ? *it->second : CreateEvent(*eventName);
    return ev.Bind(std::move(fn));
}

void EventSystem::UnBind(const std::optional<EventHandle>& handle) {
    // "" is a name like any other (Bind accepts it), so only a missing handle is refused.
    if (!handle) {
        yr::log("Try to unbind a nil event_name");
        return;
    }
    auto it = event_list.find(handle->event_name);
    if (it != event_list.end()) it->second->UnBind(*handle);
}

void EventSystem::Fire(const EventName& eventName, const yr::ValueList& args) {
    if (!eventName) raiseError("Try to call EventSystem:Fire() with a nil event_name");
    auto it = event_list.find(*eventName);
    // Firing a name without bindings is no error and creates no Event.
    if (it == event_list.end()) return;
    it->second->Fire(args);
}

Event& EventSystem::CreateEvent(const std::string& eventName) {
    auto& slot = event_list[eventName];
    // An Event stays in the list after its last function is unbound, so its counter goes on and an
    // old handle cannot hit a newer binding.
    if (!slot) slot = std::make_unique<Event>(eventName);
    return *slot;
}

size_t EventSystem::boundCount(const std::string& eventName) const {
    auto it = event_list.find(eventName);
    if (it == event_list.end()) return 0;
    size_t n = 0;
    // Empty functions take an id but are never called, so they are not counted.
    for (const auto& [id, fn] : it->second->event_func_list) n += fn ? 1 : 0;
    return n;
}
