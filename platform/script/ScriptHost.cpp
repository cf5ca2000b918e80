/*
 * Hosts one LuaJIT state and carries values, functions and errors between it and C++. ScriptValues
 * reads Lua values into Value and pushes them back; tables and functions are held by registry
 * references, so they return as the same script object. References carry the generation of the
 * state they came from, and close raises that number, which marks older handles as stale. Native
 * functions live in functions_, and open installs them again after a reset. Module loading,
 * loadfile, dofile and runScript get their code from findScript.
 */
#include "platform/script/ScriptHost.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <lua.hpp>
#include <sstream>

#include "platform/engine/Log.h"

namespace yr {
namespace {

constexpr std::string_view kDashes = "----------------------------------------";
constexpr const char* kNativeFunctionMeta = "yr.nativeFunction";

void pushValue(lua_State* L, const Value& v);
Value toValue(lua_State* L, int idx);

// Splits "a.b.c" into its parts.
std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '.') {
            // Empty parts are skipped: "a..b" gives a and b, and "." gives nothing.
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Accepts relative paths with forward slashes whose parts are all proper names: "a/b.lua" passes,
// while "/a", "a//b", "a/./b" and "../b" do not.
bool safeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // Runs up to and including the end, so a trailing slash is seen as an empty last part: for
    // "a/" the second round starts at 2, which is the size, and rejects the path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Message handler: the error text followed by the traceback.
int traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    // An error value can be of any type. Strings and numbers give their text, nil gives "nil", and
    // others give their type name, such as "table".
    std::string text = msg ? msg : (lua_isnil(L, 1) ? "nil" : luaL_typename(L, 1));
    luaL_traceback(L, L, text.c_str(), 1);
    return 1;
}

// Calls the function under the traceback handler; logs and returns false on error.
bool protectedCall(lua_State* L, int nargs, int nresults) {
    // The function's own slot. With x, f, a, b on the stack and two arguments, base is 2; the
    // handler goes in there and f moves up to 3.
    int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, traceback);
    lua_insert(L, base);
    int rc = lua_pcall(L, nargs, nresults, base);
    // The handler lies below the results or the error, so it is taken out in both cases. After
    // success just the results remain for the caller; after an error nothing does.
    lua_remove(L, base);
    if (rc != 0) {
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        logScriptError(s ? std::string_view(s, n) : std::string_view("unknown error"));
        lua_pop(L, 1);
        return false;
    }
    return true;
}

ValueList popResults(lua_State* L, int base) {
    ValueList out;
    int top = lua_gettop(L);
    // Slots above base are the results: base 3 and top 5 give slots 4 and 5. They are read before
    // the stack is cut, while it still keeps them alive.
    for (int i = base + 1; i <= top; ++i) out.push_back(toValue(L, i));
    lua_settop(L, base);
    return out;
}

// Pushes the table at a dotted path's parent (creating tables) and returns the last part.
std::string pushParent(lua_State* L, const std::string& name, bool create) {
    auto parts = splitName(name);
    // Every outcome leaves exactly one value on the stack: the parent table, or nil along with an
    // empty name. Callers rely on this and pop one value.
    if (parts.empty()) {
        lua_pushnil(L);
        return {};
    }
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        lua_getfield(L, -1, parts[i].c_str());
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            if (!create) {
                lua_pop(L, 1);
                lua_pushnil(L);
                return {};
            }
            // Also taken when something other than a table is in the way: it is replaced. The
            // extra copy is stored in the parent while the new table stays on the stack.
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, parts[i].c_str());
        }
        // Drops the parent, so that a single table remains for the next part.
        lua_remove(L, -2);
    }
    return parts.back();
}

// Pushes the value at a dotted path (nil when any table on the way is missing).
void pushPath(lua_State* L, const std::string& name) {
    std::string last = pushParent(L, name, false);
    // An empty name means that pushParent has already pushed the nil.
    if (last.empty()) return;
    lua_getfield(L, -1, last.c_str());
    lua_remove(L, -2);
}

// "game.ui.menu" becomes "game/ui/menu.lua".
std::string moduleToPath(const std::string& module) {
    std::string path = module;
    for (char& c : path)
        if (c == '.') c = '/';
    return path + ".lua";
}

// package.loaders entry: finds a module through the host's sources.
int moduleLoader(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    std::string path = moduleToPath(name);
    auto code = ScriptHost::instance().findScript(path);
    if (!code) {
        // A searcher that finds nothing returns a text, and require adds it to the message it
        // raises when the other searchers fail too.
        lua_pushfstring(L, "\n\tno module '%s' in the mounted packages or the script folder",
                        name.c_str());
        return 1;
    }
    // The leading "@" tells Lua that the chunk name is a file name, so messages and tracebacks
    // show the path.
    std::string chunk = "@" + path;
    if (luaL_loadbuffer(L, code->data(), code->size(), chunk.c_str()) != 0) {
        // A module that was found but does not compile raises its error at once, instead of
        // passing for a module that was not found.
        return lua_error(L);
    }
    return 1;
}

// Like Lua's own loadfile, it reports failure as nil and a message instead of raising an error.
int loadfileFromSources(lua_State* L) {
    std::string path = luaL_checkstring(L, 1);
    auto code = ScriptHost::instance().findScript(path);
    if (!code) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return 2;
    }
    std::string chunk = "@" + path;
    if (luaL_loadbuffer(L, code->data(), code->size(), chunk.c_str()) != 0) {
        lua_pushnil(L);
        // The compile message is already on the stack; nil is slipped in beneath it, so the script
        // receives nil first.
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

// Unlike loadfile, it runs the chunk, and a missing or broken file raises an error in the calling
// script.
int dofileFromSources(lua_State* L) {
    std::string path = luaL_checkstring(L, 1);
    auto code = ScriptHost::instance().findScript(path);
    if (!code) return luaL_error(L, "cannot open %s", path.c_str());
    std::string chunk = "@" + path;
    if (luaL_loadbuffer(L, code->data(), code->size(), chunk.c_str()) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// print: the arguments' text forms, tab-separated, one line through scriptPrint.
int printToLog(lua_State* L) {
    int n = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        // tostring sits above the arguments and is copied for each call. Going through it lets
        // __tostring metamethods, or a tostring replaced by the script, decide the text.
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (i > 1) line += '\t';
        if (s) line.append(s, len);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    scriptPrint(line);
    return 0;
}

}  // namespace

// Reading and pushing Values (the host's side of the boundary).
struct ScriptValues {
    // The script table a list or table was read from, kept in its pointer's deleter.
    struct Origin {
        // The registry reference keeps the script table alive as long as the C++ copy exists. The
        // address is kept for identityText.
        int ref = LUA_NOREF;
        unsigned generation = 0;
        const void* address = nullptr;
        template <class T>
        void operator()(T* p) const {
            // The C++ copy goes in any case; the reference is released only in the state that
            // issued it.
            delete p;
            auto& host = ScriptHost::instance();
            if (host.L_ && generation == host.generation_)
                luaL_unref(host.L_, LUA_REGISTRYINDEX, ref);
        }
    };
    // Finds the script table behind a list or table through its deleter. Values built in C++ have
    // no such deleter and give null, as do those read from a state that has since been closed.
    template <class T>
    static const Origin* originOf(const std::shared_ptr<const T>& p) {
        const Origin* o = p ? std::get_deleter<Origin>(p) : nullptr;
        return o && o->generation == ScriptHost::instance().generation_ ? o : nullptr;
    }

    // Script tables on the way down from the value being read (the cycle guard).
    using Path = std::vector<const void*>;

    // Types without a counterpart, such as userdata and coroutines, come out as nil.
    static Value read(lua_State* L, int idx, Path& path) {
        switch (lua_type(L, idx)) {
            case LUA_TBOOLEAN:
                return Value(lua_toboolean(L, idx) != 0);
            case LUA_TNUMBER:
                return number(lua_tonumber(L, idx));
            case LUA_TSTRING: {
                size_t n = 0;
                const char* s = lua_tolstring(L, idx, &n);
                return Value(std::string(s, n));
            }
            case LUA_TTABLE:
                return table(L, idx, path);
            case LUA_TFUNCTION:
                return function(L, idx);
            default:
                return Value();
        }
    }

    // Whole numbers below 2 to the 53rd in size become integers: 3.0 gives 3, while 2.5 stays
    // real. From that bound on, doubles no longer tell neighbouring integers apart, so the value
    // stays real.
    static Value number(double d) {
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            return Value(static_cast<long long>(d));
        return Value(d);
    }

    // A key as the text a Value::Table holds; false for keys that are not texts or numbers.
    static bool keyText(lua_State* L, int idx, std::string& out) {
        // The type is tested first because lua_tolstring would turn a number key into a string in
        // place, and that confuses the lua_next loop in table.
        if (lua_type(L, idx) == LUA_TSTRING) {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            out.assign(s, n);
            return true;
        }
        if (lua_type(L, idx) != LUA_TNUMBER) return false;
        out = number(lua_tonumber(L, idx)).toString();
        return true;
    }

    static Value table(lua_State* L, int idx, Path& path) {
        // Made absolute because the pushes below would shift a relative index: with 5 values on
        // the stack, -1 becomes 5.
        int abs = idx > 0 ? idx : lua_gettop(L) + idx + 1;
        const void* address = lua_topointer(L, abs);
        if (static_cast<int>(path.size()) >= ScriptHost::kMaxDepth) return Value();
        // Only tables on the way down count as a cycle. One table that appears twice side by side
        // is read both times, since path drops it once it is done.
        for (const void* p : path)
            if (p == address) return Value();
        // Each level keeps its key and value on the stack while the levels below are read, so deep
        // nesting needs room to be claimed.
        if (!lua_checkstack(L, 4)) return Value();
        path.push_back(address);
        // A list when its keys are exactly 1..n, else a keyed table.
        size_t n = lua_objlen(L, abs), count = 0;
        lua_pushnil(L);
        while (lua_next(L, abs) != 0) {
            ++count;
            lua_pop(L, 1);
        }
        Value out;
        // {10, 20} has length 2 and 2 keys and is a list; {10, x = 1} has length 1 and 2 keys and
        // is a table. An empty table has 0 of both and becomes an empty list.
        if (count == n) {
            auto list = std::shared_ptr<Value::List>(new Value::List(), keep(L, abs));
            list->reserve(n);
            for (size_t i = 1; i <= n; ++i) {
                lua_rawgeti(L, abs, static_cast<int>(i));
                // An element that reads as nil, such as a coroutine, keeps its place so that later
                // positions do not shift. In a keyed table such an entry is left out.
                list->push_back(read(L, -1, path));
                lua_pop(L, 1);
            }
            out = Value::shared(std::move(list));
        } else {
            auto t = std::shared_ptr<Value::Table>(new Value::Table(), keep(L, abs));
            std::string key;
            lua_pushnil(L);
            while (lua_next(L, abs) != 0) {
                if (keyText(L, -2, key)) {
                    Value item = read(L, -1, path);
                    if (!item.isNil()) (*t)[key] = std::move(item);
                }
                // Pops the value and leaves the key, from which lua_next goes on.
                lua_pop(L, 1);
            }
            out = Value::shared(std::move(t));
        }
        path.pop_back();
        return out;
    }

    static Origin keep(lua_State* L, int abs) {
        // luaL_ref pops what it stores, so a copy is pushed for it and the stack ends as it began.
        lua_pushvalue(L, abs);
        return Origin{luaL_ref(L, LUA_REGISTRYINDEX), ScriptHost::instance().generation_,
                      lua_topointer(L, abs)};
    }

    static Value function(lua_State* L, int idx) {
        // A native function that crossed before comes back as itself.
        if (lua_tocfunction(L, idx) == callNative && lua_getupvalue(L, idx, 1)) {
            // The handle is copied while the userdata is still on the stack, so the Value shares
            // the same callable rather than wrapping the closure once more.
            auto* fn = static_cast<Value::Function*>(luaL_checkudata(L, -1, kNativeFunctionMeta));
            Value v(*fn);
            lua_pop(L, 1);
            return v;
        }
        // Any other function gets a registry reference of its own, which the ScriptRef releases
        // when its last holder goes.
        lua_pushvalue(L, idx);
        int ref = luaL_ref(L, LUA_REGISTRYINDEX);
        return Value(Value::Function(std::shared_ptr<const ScriptRef>(
            new ScriptRef(ref, ScriptHost::instance().generation_))));
    }

    static void push(lua_State* L, const Value& v, int depth = 0) {
        if (!lua_checkstack(L, 4)) luaL_error(L, "value nested too deep");
        if (v.isBool()) {
            lua_pushboolean(L, v.asBool());
        } else if (v.isInt()) {
            lua_pushnumber(L, static_cast<lua_Number>(v.asInt()));
        } else if (v.isReal()) {
            lua_pushnumber(L, v.asReal());
        } else if (v.isString()) {
            lua_pushlstring(L, v.asString().data(), v.asString().size());
        } else if (v.isList() || v.isTable()) {
            // A value that came from this state goes back as the very table it was read from, so
            // scripts see the same identity and not a copy. This is tested before the depth limit,
            // as it needs no descent.
            const Origin* o = v.isList() ? originOf(v.listHandle()) : originOf(v.tableHandle());
            if (o) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, o->ref);
            } else if (depth >= ScriptHost::kMaxDepth) {
                lua_pushnil(L);
            } else if (v.isList()) {
                const auto& list = v.asList();
                lua_createtable(L, static_cast<int>(list.size()), 0);
                for (size_t i = 0; i < list.size(); ++i) {
                    push(L, list[i], depth + 1);
                    // Positions start at 0 in C++ and at 1 in Lua.
                    lua_rawseti(L, -2, static_cast<int>(i + 1));
                }
            } else {
                lua_createtable(L, 0, static_cast<int>(v.asTable().size()));
                for (const auto& [key, item] : v.asTable()) {
                    lua_pushlstring(L, key.data(), key.size());
                    push(L, item, depth + 1);
                    lua_rawset(L, -3);
                }
            }
        } else if (v.isFunction()) {
            pushFunction(L, v.asFunction());
        } else {
            lua_pushnil(L);
        }
    }

    static void pushFunction(lua_State* L, const Value::Function& fn) {
        // A script function goes back as itself, or as nil if its state has been closed. Any other
        // callable is wrapped in a C closure.
        auto* ref = dynamic_cast<const ScriptRef*>(fn.get());
        if (ref) {
            if (ref->valid())
                lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref_);
            else
                lua_pushnil(L);
            return;
        }
        void* mem = lua_newuserdata(L, sizeof(Value::Function));
        // Lua owns the memory but knows nothing of the shared_ptr in it, so the handle is
        // constructed in place and the __gc method runs its destructor.
        new (mem) Value::Function(fn);
        // True only the first time in a given state; later calls push the existing metatable,
        // which already has its __gc.
        if (luaL_newmetatable(L, kNativeFunctionMeta)) {
            lua_pushcfunction(L, [](lua_State* S) -> int {
                static_cast<Value::Function*>(lua_touserdata(S, 1))->~shared_ptr();
                return 0;
            });
            lua_setfield(L, -2, "__gc");
        }
        lua_setmetatable(L, -2);
        lua_pushcclosure(L, callNative, 1);
    }

    // The closure of a native function value: upvalue 1 holds the callable.
    static int callNative(lua_State* L) {
        auto* fn = static_cast<Value::Function*>(lua_touserdata(L, lua_upvalueindex(1)));
        // Holds a share in the callable for the length of the call, apart from the one in the
        // userdata.
        Value::Function keep = *fn;
        return runNative(L, [&](const ScriptCall& call) { return keep->invoke(call.values()); });
    }

    // Runs a native function with the call's arguments and pushes its results; an exception
    // becomes a script error with its message.
    static int runNative(lua_State* L, const std::function<ValueList(const ScriptCall&)>& fn) {
        // Stays -1 when the function failed. The inner block ends before lua_error, because that
        // call does not return and the strings and lists in the block must be destroyed first.
        int nres = -1;
        {
            std::string error;
            try {
                ScriptCall call;
                int n = lua_gettop(L);
                call.args_.reserve(n);
                for (int i = 1; i <= n; ++i) {
                    Path path;
                    call.args_.push_back(read(L, i, path));
                }
                ValueList results = fn(call);
                // Drops anything the function left on the stack, so the results end up on top,
                // where Lua takes the last nres values.
                lua_settop(L, n);
                for (const auto& r : results) push(L, r);
                nres = static_cast<int>(results.size());
            } catch (const std::exception& e) {
                error = e.what();
            } catch (...) {
                error = "native function failed";
            }
            if (nres < 0) lua_pushlstring(L, error.data(), error.size());
        }
        if (nres < 0) return lua_error(L);
        return nres;
    }
};

namespace {
void pushValue(lua_State* L, const Value& v) {
    ScriptValues::push(L, v);
}
Value toValue(lua_State* L, int idx) {
    ScriptValues::Path path;
    return ScriptValues::read(L, idx, path);
}
}  // namespace

void scriptPrint(std::string_view line) {
    log(line);
}

void logScriptError(std::string_view message) {
    log(kDashes);
    std::string entry = "LUA ERROR: ";
    entry += message;
    log(entry);
    log(kDashes);
}

// --- ScriptRef ---

ScriptRef::~ScriptRef() {
    auto& host = ScriptHost::instance();
    // After a reset the same number may stand for another value in the new registry, so a stale
    // reference is left alone.
    if (host.L_ && generation_ == host.generation_) luaL_unref(host.L_, LUA_REGISTRYINDEX, ref_);
}

bool ScriptRef::valid() const {
    auto& host = ScriptHost::instance();
    return host.L_ && generation_ == host.generation_;
}

// The form for host code: an error is logged here and comes back as an empty optional. invoke
// throws instead, so that a native function can pass the error on to the script that called it.
std::optional<ValueList> ScriptRef::call(const ValueList& args) const {
    try {
        return invoke(args);
    } catch (const ScriptError& e) {
        logScriptError(e.what());
        return std::nullopt;
    }
}

ValueList ScriptRef::invoke(const ValueList& args) const {
    if (!valid())
        throw ScriptError("attempt to call a script function after the runtime was reset");
    lua_State* L = ScriptHost::instance().L_;
    int base = lua_gettop(L);
    // With base 4 the handler is in slot 5, the function in 6 and the arguments follow; base + 1
    // tells lua_pcall where the handler is.
    lua_pushcfunction(L, traceback);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    for (const auto& a : args) pushValue(L, a);
    if (lua_pcall(L, static_cast<int>(args.size()), LUA_MULTRET, base + 1) != 0) {
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        // Copied before the stack is cut, because the text belongs to a Lua string that may be
        // collected afterwards.
        std::string message = s ? std::string(s, n) : std::string("unknown error");
        lua_settop(L, base);
        throw ScriptError(message);
    }
    // Without the handler the results start right above base, where popResults expects them.
    lua_remove(L, base + 1);
    return popResults(L, base);
}

// An argument the script did not pass reads as nil. The shared static value keeps the returned
// reference valid.
const Value& ScriptCall::operator[](size_t i) const {
    static const Value nil;
    return i < args_.size() ? args_[i] : nil;
}

ScriptRefPtr ScriptCall::function(size_t i) const {
    // Null for an index past the end, and also for a callable that is not a script function.
    if (i >= args_.size()) return nullptr;
    return std::dynamic_pointer_cast<const ScriptRef>(args_[i].asFunction());
}

// --- ScriptHost ---

ScriptHost& ScriptHost::instance() {
    // Never destroyed: script handles kept by other singletons may be released after main.
    static ScriptHost* host = new ScriptHost();
    return *host;
}

ScriptHost::ScriptHost() {
    open();
}

ScriptHost::~ScriptHost() {
    close();
}

void ScriptHost::close() {
    // Handles released while the runtime closes see it gone already.
    lua_State* L = L_;
    L_ = nullptr;
    // From here on, references made so far fail the generation test, even after open has set L_
    // again.
    ++generation_;
    if (L) lua_close(L);
}

std::string ScriptHost::identityText(const Value& v) {
    const void* address = v.identity();
    if (!address) return "";
    // Prefers the address of the script's table to that of the C++ copy, so reading one table
    // twice gives the same text both times.
    if (const auto* o = v.isList()    ? ScriptValues::originOf(v.listHandle())
                        : v.isTable() ? ScriptValues::originOf(v.tableHandle())
                                      : nullptr)
        address = o->address;
    auto* ref = dynamic_cast<const ScriptRef*>(v.asFunction().get());
    if (ref && ref->valid()) {
        lua_State* L = instance().L_;
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref->ref_);
        address = lua_topointer(L, -1);
        lua_pop(L, 1);
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s: %p", v.isFunction() ? "function" : "table", address);
    return buf;
}

// Script globals and loaded modules are lost. Collector tuning, the JIT switch, script sources and
// registered functions are kept in members and apply to the new state.
void ScriptHost::reset() {
    close();
    open();
}

lua_State* ScriptHost::state() {
    return L_;
}

void ScriptHost::open() {
    L_ = luaL_newstate();
    luaL_openlibs(L_);
    lua_gc(L_, LUA_GCSETPAUSE, gcPause_);
    lua_gc(L_, LUA_GCSETSTEPMUL, gcStepMul_);
    luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | (jitOn_ ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));

    // Module search: the preload table, then our sources; no path or native loaders.
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "loaders");
    lua_rawgeti(L_, -1, 1);  // preload searcher
    // The new table is moved beneath the preload searcher, so that lua_rawseti can pop the
    // searcher into slot 1. The table then replaces the standard loaders as a whole.
    lua_newtable(L_);
    lua_insert(L_, -2);
    lua_rawseti(L_, -2, 1);
    lua_pushcfunction(L_, moduleLoader);
    lua_rawseti(L_, -2, 2);
    lua_setfield(L_, -3, "loaders");
    lua_pop(L_, 1);
    lua_pushstring(L_, "");
    lua_setfield(L_, -2, "path");
    lua_pushstring(L_, "");
    lua_setfield(L_, -2, "cpath");
    lua_pushnil(L_);
    lua_setfield(L_, -2, "loadlib");
    lua_pop(L_, 1);

    // Must come after luaL_openlibs, which sets the standard versions of these names.
    lua_register(L_, "loadfile", loadfileFromSources);
    lua_register(L_, "dofile", dofileFromSources);
    lua_register(L_, "print", printToLog);

    for (size_t i = 0; i < functions_.size(); ++i) installFunction(functions_[i].first, i);
}

void ScriptHost::setCollectorTuning(int pause, int stepMultiplier) {
    // Stored as well as applied, so that the next open uses the same values.
    gcPause_ = pause;
    gcStepMul_ = stepMultiplier;
    lua_gc(L_, LUA_GCSETPAUSE, pause);
    lua_gc(L_, LUA_GCSETSTEPMUL, stepMultiplier);
}

void ScriptHost::setJitEnabled(bool on) {
    jitOn_ = on;
    luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | (on ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
}

std::string ScriptHost::runtimeVersion() {
    return LUAJIT_VERSION;
}

void ScriptHost::setModuleSource(ModuleSource source) {
    source_ = std::move(source);
}

// findScript adds its own slash, so trailing ones go: "scripts//" becomes "scripts". A lone "/" is
// kept.
void ScriptHost::setScriptFolder(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    scriptFolder_ = std::move(dir);
}

std::optional<std::string> ScriptHost::findScript(const std::string& path) const {
    if (!safeRelativePath(path)) return std::nullopt;
    // The module source is asked first, and the folder only if it has nothing. An empty file in
    // the folder still counts as found and gives an empty text.
    if (source_) {
        if (auto code = source_(path)) return code;
    }
    if (!scriptFolder_.empty()) {
        std::ifstream in(scriptFolder_ + "/" + path, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }
    }
    return std::nullopt;
}

bool ScriptHost::runString(std::string_view code, const std::string& chunkName) {
    int base = lua_gettop(L_);
    if (luaL_loadbuffer(L_, code.data(), code.size(), chunkName.c_str()) != 0) {
        // A chunk that does not compile: its message with the (native) caller's traceback.
        luaL_traceback(L_, L_, lua_tostring(L_, -1), 0);
        size_t n = 0;
        const char* s = lua_tolstring(L_, -1, &n);
        logScriptError(std::string_view(s, n));
        lua_settop(L_, base);
        return false;
    }
    // Return values of the chunk are discarded. Compile and run-time errors are both logged and
    // give false.
    bool ok = protectedCall(L_, 0, 0);
    lua_settop(L_, base);
    return ok;
}

bool ScriptHost::runScript(const std::string& path) {
    auto code = findScript(path);
    if (!code) {
        log("script not found: " + path);
        return false;
    }
    return runString(*code, "@" + path);
}

void ScriptHost::registerFunction(const std::string& name, ScriptFunction fn) {
    for (size_t i = 0; i < functions_.size(); ++i) {
        if (functions_[i].first == name) {
            // A known name keeps its index, so closures that scripts have already stored elsewhere
            // call the new function too.
            functions_[i].second = std::move(fn);
            installFunction(name, i);
            return;
        }
    }
    functions_.emplace_back(name, std::move(fn));
    installFunction(name, functions_.size() - 1);
}

void ScriptHost::installFunction(const std::string& name, size_t index) {
    std::string last = pushParent(L_, name, true);
    if (last.empty()) {
        lua_pop(L_, 1);
        return;
    }
    // The closure carries the index and not the function itself; the function is looked up in
    // functions_ at each call.
    lua_pushinteger(L_, static_cast<lua_Integer>(index));
    lua_pushcclosure(
        L_,
        [](lua_State* L) -> int {
            size_t idx = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(1)));
            // Copied because the function may register others while it runs, which can move the
            // vector's elements or replace this one.
            ScriptFunction fn = ScriptHost::instance().functions_.at(idx).second;
            return ScriptValues::runNative(L, fn);
        },
        1);
    lua_setfield(L_, -2, last.c_str());
    lua_pop(L_, 1);
}

// Tables missing on the way are created: "config.ui.scale" makes config and ui if needed. A name
// without any part does nothing.
void ScriptHost::setGlobal(const std::string& name, const Value& v) {
    std::string last = pushParent(L_, name, true);
    if (last.empty()) {
        lua_pop(L_, 1);
        return;
    }
    pushValue(L_, v);
    lua_setfield(L_, -2, last.c_str());
    lua_pop(L_, 1);
}

Value ScriptHost::getGlobal(const std::string& name) {
    pushPath(L_, name);
    Value v = toValue(L_, -1);
    lua_pop(L_, 1);
    return v;
}

bool ScriptHost::hasFunction(const std::string& name) {
    pushPath(L_, name);
    bool is = lua_isfunction(L_, -1);
    lua_pop(L_, 1);
    return is;
}

std::optional<ValueList> ScriptHost::call(const std::string& name, const ValueList& args) {
    int base = lua_gettop(L_);
    pushPath(L_, name);
    // A missing function gives an empty optional without a log line, while one that fails is
    // logged by protectedCall. A function that returns nothing gives an empty list.
    if (!lua_isfunction(L_, -1)) {
        lua_settop(L_, base);
        return std::nullopt;
    }
    for (const auto& a : args) pushValue(L_, a);
    if (!protectedCall(L_, static_cast<int>(args.size()), LUA_MULTRET)) {
        lua_settop(L_, base);
        return std::nullopt;
    }
    return popResults(L_, base);
}

}  // namespace yr
