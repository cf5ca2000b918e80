/*
 * Exposes the event system, the shared flags and the debug log to scripts as named host functions
 * and globals. bind files the C++ handle of a listener under a number, and unbind trades that
 * number back for the handle; both work on the one map behind handles(). install() registers the
 * functions, publishes the flags and then hands over to ScriptApiCalls. It also leaves callbacks
 * in GameEvent and GameScene that reach into the script host later, and reset() takes those away
 * again.
 */
#include "src/common/ScriptApi.h"

#include <map>

#include "platform/script/ScriptHost.h"
#include "src/LoginGameDef.h"
#include "src/actionEvent/ActionEventsScript.h"
#include "src/common/GameError.h"
#include "src/common/ScriptApiCalls.h"
#include "src/common/GlobalFlags.h"
#include "src/common/XDebug.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/scene/GameScene.h"
#include "src/utils/helper.h"

namespace ScriptApi {
namespace {

// Handles given to scripts, by the opaque number the script holds.
struct Handles {
    std::map<int64_t, EventHandle> byToken;
    // Counts up only, so the number of an unbound listener is not handed out again until reset().
    int64_t next = 1;
};
Handles& handles() {
    static Handles h;
    return h;
}

// `GlobalEventSystem:Bind(...)` passes the table itself first; event names are never tables.
size_t firstArg(const yr::ScriptCall& call) {
    // Bind(table, "X", f) puts the name at index 1 and Bind("X", f) at index 0; a call without
    // values also gives 0.
    return call.size() > 0 && (call[0].isList() || call[0].isTable()) ? 1 : 0;
}

EventName nameAt(const yr::ScriptCall& call, size_t i) {
    if (call[i].isNil()) return std::nullopt;
    return call[i].toString();
}

yr::ValueList bind(const yr::ScriptCall& call) {
    size_t a = firstArg(call);
    // Stays empty when the value after the name is no function, and Bind is still called with it.
    EventFunc fn;
    // An error in the script function leaves the firing and goes on to the firer.
    if (call[a + 1].isFunction()) fn = [f = call[a + 1]](const yr::ValueList& args) { f.call(args); };
    auto h = GlobalEventSystem->Bind(nameAt(call, a), std::move(fn));
    // Without a handle the script gets nil and no number is used up.
    if (!h) return {yr::Value()};
    int64_t token = handles().next++;
    handles().byToken.emplace(token, *h);
    return {yr::Value(static_cast<long long>(token))};
}

yr::ValueList unbind(const yr::ScriptCall& call) {
    const yr::Value& token = call[firstArg(call)];
    // A nil or missing token goes on to UnBind as nullopt, and the map keeps its entries.
    if (token.isNil()) {
        GlobalEventSystem->UnBind(std::nullopt);
        return {};
    }
    // The fallback of -1 can't match an entry, because tokens start at 1.
    auto it = handles().byToken.find(token.asInt(-1));
    // An unknown token, or one that was already unbound, ends here without an error.
    if (it == handles().byToken.end()) return {};
    GlobalEventSystem->UnBind(it->second);
    handles().byToken.erase(it);
    return {};
}

yr::ValueList fire(const yr::ScriptCall& call) {
    size_t a = firstArg(call);
    const auto& v = call.values();
    // The minimum keeps the start inside the list: with no values a + 1 is 1 and is cut to 0. For
    // (table, "X", 7) a is 1 and args becomes {7}.
    yr::ValueList args(v.begin() + std::min(v.size(), a + 1), v.end());
    GlobalEventSystem->Fire(nameAt(call, a), args);
    return {};
}

// Writes true or nil, so a flag that is off looks to scripts like a global that was not set.
void setIfSet(yr::ScriptHost& host, const char* name, bool on) {
    host.setGlobal(name, on ? yr::Value(true) : yr::Value());
}

}  // namespace

void publishFlags() {
    auto& host = yr::ScriptHost::instance();
    host.setGlobal("isSdkLogin", Flags::isSdkLogin);
    host.setGlobal("_NEED_LOG", Flags::_NEED_LOG);
    host.setGlobal("_DEBUG_MODE", Flags::_DEBUG_MODE);
    host.setGlobal("_DEBUG_EXTEND", Flags::_DEBUG_EXTEND);
    setIfSet(host, "_DEMBUG_NO_EXTEND", Flags::_DEMBUG_NO_EXTEND);
    setIfSet(host, "_d_download", Flags::_d_download);
    // Empty texts and a zero version become nil, since Lua counts both "" and 0 as true in a
    // condition.
    host.setGlobal("_d_curVer", Flags::_d_curVer.empty() ? yr::Value() : yr::Value(Flags::_d_curVer));
    host.setGlobal("_d_hotVer", Flags::_d_hotVer.empty() ? yr::Value() : yr::Value(Flags::_d_hotVer));
    host.setGlobal("_d_mainVer", Flags::_d_mainVer ? yr::Value(Flags::_d_mainVer) : yr::Value());
}

void install() {
    auto& host = yr::ScriptHost::instance();
    host.registerFunction("GlobalEventSystem.Bind", bind);
    host.registerFunction("GlobalEventSystem.UnBind", unbind);
    host.registerFunction("GlobalEventSystem.Fire", fire);
    // Each login event name is its own value: GameEvent.X holds the text "X".
    for (const auto& name : GameEvent::loginNames()) host.setGlobal("GameEvent." + name, name);
    GameEvent::setExternalLookup([](std::string_view name) -> std::optional<std::string> {
        // Turned down before the path is built, because a further dot would change which global is
        // looked up.
        if (name.empty() || name.find('.') != std::string_view::npos) return std::nullopt;
        yr::Value v = yr::ScriptHost::instance().getGlobal("GameEvent." + std::string(name));
        if (!v.isString()) return std::nullopt;
        return v.asString();
    });
    host.registerFunction("XDEBUG", [](const yr::ScriptCall& call) {
        const auto& v = call.values();
        // The first value is the message and the rest are its arguments; the minimum keeps the
        // range valid for a call without values.
        XDEBUGv(v.empty() ? "" : v[0].toString(), yr::ValueList(v.begin() + std::min<size_t>(1, v.size()), v.end()));
        return yr::ValueList{};
    });
    host.registerFunction("iprint", [](const yr::ScriptCall& call) {
        iprint(call.values());
        return yr::ValueList{};
    });
    for (const char* name : {"print_r", "dump"}) {
        host.registerFunction(name, [](const yr::ScriptCall& call) {
            print_r(call[0], call[1].isString() ? call[1].asString() : "");
            return yr::ValueList{};
        });
    }
    host.registerFunction("__G__TRACKBACK__", [](const yr::ScriptCall& call) {
        __G__TRACKBACK__(call[0].toString());
        return yr::ValueList{};
    });
    publishFlags();
    publishActionEvents();
    ScriptApiCalls::install();
    GameScene::setMapInitializer([](YRGameScene*) {
        // The function is looked up at each map set-up, so a script may define it long after
        // install() has run.
        auto& h = yr::ScriptHost::instance();
        if (h.hasFunction("GameSceneInitMap")) h.call("GameSceneInitMap");
    });
}

void reset() {
    // The listeners themselves are not unbound here; only the numbers go, and counting starts at 1
    // again.
    handles() = Handles{};
    GameEvent::setExternalLookup(nullptr);
    GameScene::setMapInitializer(nullptr);
    ScriptApiCalls::uninstall();
}

}  // namespace ScriptApi
