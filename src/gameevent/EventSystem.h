#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Value.h"

// A function bound to a game event; it receives the arguments of the firing.
using EventFunc = std::function<void(const yr::ValueList&)>;

// Names passed to the event system: std::nullopt stands for a missing name.
using EventName = std::optional<std::string>;

// What a bind returns and an unbind takes back. Only handles made by a bind carry the mark;
// a handle put together by hand (same name and id) is ignored by UnBind.
class EventHandle {
  public:
    EventHandle() = default;
    EventHandle(std::string eventName, int bindId)
        : event_name(std::move(eventName)), bind_id(bindId) {}
    std::string event_name;
    int bind_id = 0;
    bool marked() const { return marked_; }

  private:
    friend class Event;
    bool marked_ = false;
};

// One named event: its bound functions by bind id (ids never reused within the event).
class Event {
  public:
    explicit Event(std::string name) : event_name(std::move(name)) {}
    EventHandle Bind(EventFunc fn);
    void UnBind(const EventHandle& handle);
    // Calls, in bind order, the functions bound when the firing starts and still bound when
    // their turn comes; functions bound during the firing wait for the next one.
    void Fire(const yr::ValueList& args);

    const std::string event_name;
    int bind_name_count = 0;
    std::map<int, EventFunc> event_func_list;
};

class EventSystem {
  public:
    // Missing name: logs "Try to bind to a nil event_name" and returns no handle.
    std::optional<EventHandle> Bind(const EventName& eventName, EventFunc fn);
    // Missing handle: logs "Try to unbind a nil event_name". The name "" unbinds like any other.
    void UnBind(const std::optional<EventHandle>& handle);
    // Missing name raises GameError "Try to call EventSystem:Fire() with a nil event_name".
    // An error inside a bound function ends the firing and reaches the caller.
    void Fire(const EventName& eventName, const yr::ValueList& args = {});
    Event& CreateEvent(const std::string& eventName);

    // Functions currently bound to the name (0 for a name never bound).
    size_t boundCount(const std::string& eventName) const;

  private:
    std::map<std::string, std::unique_ptr<Event>, std::less<>> event_list;
};

// The one event system of the run, made first by start-up and never replaced.
extern std::unique_ptr<EventSystem> GlobalEventSystem;
