#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"

struct lua_State;

namespace yr {

class ScriptHost;

// A script error that leaves a call from C++ into a script function: the message with the
// script's traceback.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

// A script function kept alive from C++ (an event handler a script bound, a callback argument).
// Calling it after the runtime was reset does nothing and gives nullopt. As a Value's callable
// it goes back to the scripts as the same function.
class ScriptRef : public Callable {
  public:
    ~ScriptRef() override;
    ScriptRef(const ScriptRef&) = delete;
    ScriptRef& operator=(const ScriptRef&) = delete;

    // Runs the function with the arguments; a script error is logged in the error form and
    // gives nullopt.
    std::optional<ValueList> call(const ValueList& args = {}) const;
    // Runs the function; a script error throws ScriptError (message and traceback), and so
    // does a call after the runtime was reset.
    ValueList invoke(const ValueList& args) const override;
    bool valid() const;

  private:
    friend class ScriptHost;
    friend struct ScriptValues;
    ScriptRef(int ref, unsigned generation) : ref_(ref), generation_(generation) {}
    int ref_;
    unsigned generation_;
};
using ScriptRefPtr = std::shared_ptr<const ScriptRef>;

// The arguments of one call from a script into a registered native function.
class ScriptCall {
  public:
    size_t size() const { return args_.size(); }
    // The Value form of argument i (nil past the end).
    const Value& operator[](size_t i) const;
    const ValueList& values() const { return args_; }
    bool isFunction(size_t i) const { return function(i) != nullptr; }
    // A callable handle on argument i when it is a script function, else nullptr.
    ScriptRefPtr function(size_t i) const;

  private:
    friend class ScriptHost;
    friend struct ScriptValues;
    ValueList args_;
};

// A native function seen by scripts. Its results become the script call's results. Throwing an
// exception raises a script error with the exception's message (the script's traceback shows it).
using ScriptFunction = std::function<ValueList(const ScriptCall&)>;

// The script runtime host (one runtime for the run). Scripts reach C++ only through the
// functions registered here; C++ calls scripts by global name with Value arguments.
//
// Module search (`require`, `dofile`, `loadfile`) looks first in the module source (the mounted
// packages, set by the script manager) and then in the app's read-only script folder; loose
// files anywhere else and native modules are never loaded.
class ScriptHost {
  public:
    static ScriptHost& instance();

    // Drops the runtime and starts a fresh one (tests). Registered functions and the sources
    // stay and are installed into the new runtime.
    void reset();
    lua_State* state();

    // Collector tuning in the runtime's percent units (start-up uses pause 100, step 5000).
    static constexpr int kCollectorPause = 100;
    static constexpr int kCollectorStepMultiplier = 5000;
    void setCollectorTuning(int pause, int stepMultiplier);
    // The just-in-time compiler (on by default).
    void setJitEnabled(bool on);
    bool jitEnabled() const { return jitOn_; }
    // The runtime's version text, e.g. for the start-up log.
    static std::string runtimeVersion();

    // Where scripts come from. The module source gets a relative path ("main.lua",
    // "game/World.lua") and gives the bytes when it holds them.
    using ModuleSource = std::function<std::optional<std::string>(const std::string& path)>;
    void setModuleSource(ModuleSource source);
    // The app's read-only script folder ("" for none).
    void setScriptFolder(std::string dir);
    const std::string& scriptFolder() const { return scriptFolder_; }
    // Finds a script by relative path in the sources above, in order. Paths with "..", empty
    // parts, a leading "/" or a backslash are refused.
    std::optional<std::string> findScript(const std::string& path) const;

    // Runs a chunk under the error handler; false (after logging the error) on failure.
    bool runString(std::string_view code, const std::string& chunkName = "=chunk");
    // Runs a script found by findScript; false when missing (logged) or on error.
    bool runScript(const std::string& path);

    // Registers a native function under a global name; dotted names ("GlobalEventSystem.Bind")
    // create the tables on the way. Registrations survive reset().
    void registerFunction(const std::string& name, ScriptFunction fn);
    // Sets a global (dotted names allowed) to a Value.
    void setGlobal(const std::string& name, const Value& v);
    // Reads a global (dotted names allowed).
    Value getGlobal(const std::string& name);
    bool hasFunction(const std::string& name);
    // Calls a global script function; nullopt when it is missing or raised an error (logged).
    std::optional<ValueList> call(const std::string& name, const ValueList& args = {});

    unsigned generation() const { return generation_; }

    // Values across the boundary. A table nested deeper than kMaxDepth, or one that holds
    // itself on the way down, reads as nil; a list or table read from a script goes back as
    // that same table, a function as that same function.
    static constexpr int kMaxDepth = 32;
    // The script's identity text of a table or function ("table: 0x...", as tostring gives
    // it); "" for other values.
    static std::string identityText(const Value& v);

  private:
    ScriptHost();
    ~ScriptHost();
    void open();
    void close();
    void installFunction(const std::string& name, size_t index);
    friend class ScriptRef;
    friend struct ScriptValues;

    lua_State* L_ = nullptr;
    unsigned generation_ = 1;
    bool jitOn_ = true;
    int gcPause_ = kCollectorPause;
    int gcStepMul_ = kCollectorStepMultiplier;
    ModuleSource source_;
    std::string scriptFolder_;
    std::vector<std::pair<std::string, ScriptFunction>> functions_;
};

// The runtime's print: one line through the engine's log, so it reaches every log sink (the
// host's --log file included). Scripts' `print` joins its arguments with tabs and comes here.
void scriptPrint(std::string_view line);

// Logs a script error in the form of the entry's error handler: a line of 40 dashes, the
// message with its traceback, a line of 40 dashes.
void logScriptError(std::string_view message);

}  // namespace yr
