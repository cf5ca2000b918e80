/*
 * Exercises the process-wide ScriptHost: error logging, value conversion in both directions,
 * script functions kept by native code, collector and JIT settings, and module lookup in signed
 * packages. Most tests run a chunk that leaves its result in a script global and then read it back
 * with getGlobal, or put the check in a script assert that makes runString return false. The host,
 * script manager and package manager are singletons, so the fixture resets them around the tests
 * to keep one from seeing another's state.
 */
#include "platform/script/ScriptHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRPackageManager.h"
#include "platform/native/YRScriptManager.h"

namespace {

namespace fs = std::filesystem;
using yr::ScriptHost;
using yr::Value;
using yr::ValueList;

// The log handler frames an error entry with this line above and below it.
const std::string kDashes(40, '-');

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        yr::YRScriptManager::shareScriptManager()->reset();
        host().reset();
    }
    // The package manager is reset here too, because the module test gives the shared instance a
    // storage path, a key and a package.
    void TearDown() override {
        yr::YRScriptManager::shareScriptManager()->reset();
        yr::YRPackageManager::Instance()->reset();
        host().reset();
    }
    static ScriptHost& host() { return ScriptHost::instance(); }
};

// Each case fails in a different way, yet must return false and log the same three-part entry. All
// run on one host without a reset between them, so a case also shows that the failure before it
// left the runtime usable.
TEST_F(ScriptHostTest, ScriptErrorsAreLoggedInTheHandlerFormAndTheHostGoesOn) {
    host().registerFunction("Native.fail", [](const yr::ScriptCall&) -> ValueList {
        throw std::runtime_error("native said no");
    });
    struct Case {
        const char* what;
        std::function<bool()> run;
        // Text that must occur in the entry, with the chunk name and line where Lua adds them: the
        // chunk "=main" fails on its second line, which gives "main:2:".
        const char* message;
        const char* inTrace;
    };
    const Case cases[] = {
        {"runtime error", [] { return host().runString("local t = nil\nreturn t.x", "=main"); },
         "main:2: attempt to index local 't'", "in main chunk"},
        {"error()", [] { return host().runString("function deep() error('boom') end deep()", "=m"); },
         "m:1: boom", "in function 'deep'"},
        {"syntax error", [] { return host().runString("this is not lua", "=bad"); }, "bad:1:", ""},
        {"native throw", [] { return host().runString("Native.fail()", "=n"); }, "native said no",
         "in function 'fail'"},
        {"call of a failing global",
         [] {
             // The definition itself succeeds. The error comes up later through call, which
             // reports failure as an empty optional instead of throwing.
             host().runString("function boom(x) error('bad ' .. x) end");
             return host().call("boom", {Value("arg")}).has_value();
         },
         "bad arg", "in function"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the line count below to this case's output alone.
        yr::LogCapture logs;
        EXPECT_FALSE(c.run()) << c.what;
        // The whole entry counts as one captured line although its traceback contains newlines.
        // This has to be an ASSERT, since the indexing below would run past the end of a shorter
        // list.
        ASSERT_EQ(logs.lines().size(), 3u) << c.what << "\n" << logs.joined();
        EXPECT_EQ(logs.lines()[0], kDashes) << c.what;
        EXPECT_EQ(logs.lines()[2], kDashes) << c.what;
        const std::string entry = logs.lines()[1];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(entry.rfind("LUA ERROR: ", 0), 0u) << entry;
        EXPECT_NE(entry.find(c.message), std::string::npos) << c.what << ": " << entry;
        EXPECT_NE(entry.find("\nstack traceback:"), std::string::npos) << entry;
        EXPECT_NE(entry.find(c.inTrace), std::string::npos) << c.what << ": " << entry;
    }
    // A native error is an ordinary script error: pcall catches it, and the host still runs.
    EXPECT_TRUE(host().runString("ok, msg = pcall(Native.fail)"));
    EXPECT_EQ(host().getGlobal("ok"), Value(false));
    EXPECT_NE(host().getGlobal("msg").asString().find("native said no"), std::string::npos);
}

// The same two lines are checked in the in-memory capture and in the log file, one coming from the
// script's print and one from C++ through scriptPrint.
TEST_F(ScriptHostTest, PrintLinesReachTheLogFile) {
    const fs::path file =
        fs::temp_directory_path() / ("script-print-" + std::to_string(::getpid()) + ".log");
    // The whole file content is compared below, so a leftover from an earlier process with the
    // same id must not be there.
    fs::remove(file);
    ASSERT_TRUE(yr::setLogFile(file.string()));
    yr::LogCapture log;
    EXPECT_TRUE(host().runString("print('a', 1, nil, true)"));
    yr::scriptPrint("error");
    yr::setLogFile("");
    // print joins its arguments with tabs and spells out nil and true, so the four arguments form
    // a single line.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"a\t1\tnil\ttrue", "error"}));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a\t1\tnil\ttrue\nerror\n");
    fs::remove(file);
}

TEST_F(ScriptHostTest, ValuesRoundTripBothWays) {
    host().registerFunction("Native.echo", [](const yr::ScriptCall& c) { return c.values(); });
    ASSERT_TRUE(host().runString(
        "function echo(...) return ... end\n"
        "function viaNative(...) return Native.echo(...) end"));
    // The nil stands first because nils at the end would be dropped and the sizes would differ.
    // 1099511627776 is 2 to the power 40, which does not fit in 32 bits. The string is given its
    // length of 7 so that the zero byte inside does not end it.
    const ValueList values = {Value(),
                              Value(true),
                              Value(false),
                              Value(0),
                              Value(-5),
                              Value(1099511627776LL),
                              Value(1.5),
                              Value(""),
                              Value(std::string("bin\0ary", 7)),
                              Value(Value::List{1, "a", Value::List{true, 2.25}}),
                              Value(Value::List{})};
    // With "echo" a value crosses into the script and back once. With "viaNative" it also goes out
    // to Native.echo and returns, so it is converted four times and must still be equal.
    for (const char* fn : {"echo", "viaNative"}) {
        auto out = host().call(fn, values);
        ASSERT_TRUE(out) << fn;
        // Trailing nils are not results in the runtime; everything else comes back equal.
        ASSERT_EQ(out->size(), values.size()) << fn;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ((*out)[i], values[i]) << fn << " #" << i << " " << (*out)[i].toString();
    }
    // Neither Shared nor flags exists yet, so a dotted name has to create the tables on its way.
    host().setGlobal("Shared.flags.isSdkLogin", Value(false));
    EXPECT_TRUE(host().runString("assert(Shared.flags.isSdkLogin == false)"));
    EXPECT_EQ(host().getGlobal("Shared.flags.isSdkLogin"), Value(false));
    // Reading through a missing table gives nil, and calling through one gives an empty optional.
    // Neither throws.
    EXPECT_TRUE(host().getGlobal("No.such.name").isNil());
    EXPECT_FALSE(host().call("No.such.fn"));
}

// Script -> C++ -> script: what C++ sees, and what the script gets back (the same table or
// function, cycles and deep parts included).
TEST_F(ScriptHostTest, WholeValuesCrossBothWaysWithIdentityDepthLimitAndCycleGuard) {
    // Holds the first argument of the latest Native.echo call, which is the C++ view of the value.
    // The cases overwrite it in turn.
    Value seen;
    host().registerFunction("Native.echo", [&](const yr::ScriptCall& c) {
        seen = c[0];
        return c.values();
    });
    // Counts the tables along the "next" chain, including the last one, which has no further table
    // behind that key.
    auto depthOf = [](Value v) {
        int d = 0;
        while (v.isTable()) {
            v = v.asTable().count("next") ? v.asTable().at("next") : Value();
            ++d;
        }
        return d;
    };
    struct Case {
        const char* what;
        const char* make;   // sets v
        std::function<void(const Value&)> check;  // what C++ saw
        const char* back;   // holds for r, the value the script got back
    };
    // In Lua, == on tables and functions compares identity, so "r == v" holds only if the script
    // gets its own object back and not a copy rebuilt from the C++ value. That is why parts cut
    // from the C++ view, by a cycle or by depth, are still present in r. The depth case builds 41
    // tables, v and 40 below it, of which C++ sees kMaxDepth. NaN differs even from itself, so its
    // case checks "r ~= r".
    const Case cases[] = {
        {"nested keyed", "v = {a = 1, b = {c = 'x', d = {true, 2.5}}}",
         [](const Value& v) {
             // A table with keys 1 to n arrives as a List, as d does here, while one with names
             // arrives as a Table.
             EXPECT_EQ(v, Value(Value::Table{
                              {"a", 1}, {"b", Value::Table{{"c", "x"}, {"d", Value::List{true, 2.5}}}}}));
         },
         "r == v and r.b.d[2] == 2.5"},
        {"mixed", "v = {10, 20, k = 'v', [3.5] = 'r', [true] = 'dropped'}",
         [](const Value& v) {
             // One named key turns the whole table into a keyed one, so positions 1 and 2 become
             // "1" and "2", and 3.5 becomes "3.5". The entry with the boolean key has no place in
             // the C++ value, but the script still finds it in r.
             EXPECT_EQ(v, Value(Value::Table{{"1", 10}, {"2", 20}, {"k", "v"}, {"3.5", "r"}}));
         },
         "r == v and r[true] == 'dropped'"},
        {"list", "v = {1, 'a', {}}",
         [](const Value& v) { EXPECT_EQ(v, Value(Value::List{1, "a", Value::List{}})); }, "r == v"},
        {"function", "v = function(x) return x * 2, 'ok' end",
         [](const Value& v) {
             // ASSERT leaves only this lambda, so a value that is no function skips the call below
             // while the other cases still run.
             ASSERT_TRUE(v.isFunction());
             EXPECT_EQ(v.call({21}), (ValueList{42, "ok"}));
         },
         "r == v and r(1) == 2"},
        {"cycle", "v = {name = 't', list = {}}; v.self = v; v.list[1] = v",
         [](const Value& v) {
             // A reference back to a table that is still being converted is cut to nil. Under a
             // name the entry disappears, as self does, while in a list the nil stays and keeps
             // its position.
             EXPECT_EQ(v, Value(Value::Table{{"name", "t"}, {"list", Value::List{Value()}}}));
         },
         "r == v and r.self == r and r.list[1] == r"},
        {"depth over the limit", "v = {}; local t = v; for i = 1, 40 do t.next = {}; t = t.next end",
         [&](const Value& v) { EXPECT_EQ(depthOf(v), ScriptHost::kMaxDepth); },
         "r == v and r.next.next ~= nil"},
        {"NaN", "v = 0/0", [](const Value& v) { EXPECT_TRUE(v.isReal() && std::isnan(v.asReal())); },
         "r ~= r"},
        {"inf", "v = -math.huge",
         [](const Value& v) { EXPECT_EQ(v, Value(-std::numeric_limits<double>::infinity())); },
         "r == -math.huge"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(host().runString(c.make)) << c.what;
        ASSERT_TRUE(host().runString("r = Native.echo(v)")) << c.what;
        c.check(seen);
        EXPECT_TRUE(host().runString(std::string("assert(") + c.back + ")")) << c.what;
    }

    // C++ -> script -> C++: keyed tables, a native function (the same one back), the depth limit.
    int calls = 0;
    Value fn = Value::function([&](const ValueList& a) {
        ++calls;
        // Returns the number of arguments, so f(1, 2) in the script gives 2.
        return ValueList{a.size()};
    });
    // The innermost empty list is wrapped 40 times, which gives 41 nested lists, more than the
    // conversion lets through.
    Value deep = Value::List{};
    for (int i = 0; i < 40; ++i) deep = Value::List{deep};
    const Value table = Value::Table{{"f", fn}, {"t", Value::Table{{"x", 1.5}}}, {"deep", deep}};
    ASSERT_TRUE(host().runString("function echo(...) return ... end"));
    auto out = host().call("echo", {table});
    ASSERT_TRUE(out && out->size() == 1);
    EXPECT_EQ((*out)[0].asTable().at("f").asFunction(), fn.asFunction());
    EXPECT_EQ((*out)[0].asTable().at("t"), Value(Value::Table{{"x", 1.5}}));
    host().setGlobal("fromNative", table);
    EXPECT_TRUE(host().runString("assert(fromNative.f(1, 2) == 2 and fromNative.t.x == 1.5)"));
    // Passing the function through echo and setting it as a global must not run it. The one call
    // is the one in the assert.
    EXPECT_EQ(calls, 1);
    // The loop counts the lists that arrived before the first nil: levels 1 to 31 below the outer
    // table, so 32 levels in all, and the rest is cut off.
    EXPECT_TRUE(host().runString(
        "local d, n = fromNative.deep, 0\n"
        "while d ~= nil do d = d[1]; n = n + 1 end\n"
        "assert(n == 31, n)"));  // the outer table is level 0
    // A native function value that throws raises a script error with its message.
    host().setGlobal("failing", Value::function([](const ValueList&) -> ValueList {
        throw std::runtime_error("native value said no");
    }));
    EXPECT_TRUE(host().runString("ok, msg = pcall(failing)"));
    EXPECT_NE(host().getGlobal("msg").asString().find("native value said no"), std::string::npos);
}

TEST_F(ScriptHostTest, ScriptFunctionsPassedToNativeCodeCanBeCalledLater) {
    // Keeps the function references beyond the Bind call that delivered them, as an event system
    // would.
    std::vector<yr::ScriptRefPtr> bound;
    // Argument indexes start at 0, so index 1 is the function that follows the event name. The
    // handle returned is the new size of the list, 1 for the first binding.
    host().registerFunction("GlobalEventSystem.Bind", [&](const yr::ScriptCall& c) -> ValueList {
        if (!c.isFunction(1)) throw std::runtime_error("Bind needs a function");
        bound.push_back(c.function(1));
        return {Value(static_cast<int>(bound.size()))};
    });
    ASSERT_TRUE(host().runString(
        "seen = {}\n"
        "h = GlobalEventSystem.Bind('EventX', function(a, b) seen[#seen + 1] = a .. b; return #seen end)"));
    EXPECT_EQ(host().getGlobal("h"), Value(1));
    ASSERT_EQ(bound.size(), 1u);
    // The script joins 'x' and 1 to "x1", stores it and returns the length of seen. The second
    // call returns 2, which shows that both calls work on the same script state.
    EXPECT_EQ(bound[0]->call({Value("x"), Value(1)}), (ValueList{Value(1)}));
    EXPECT_EQ(bound[0]->call({Value("y"), Value(2)}), (ValueList{Value(2)}));
    EXPECT_EQ(host().getGlobal("seen"), Value(Value::List{"x1", "y2"}));
    EXPECT_FALSE(host().runString("GlobalEventSystem.Bind('EventX', 5)"));
    // After a reset the old function is gone; calling it is harmless. Registrations stay.
    host().reset();
    EXPECT_FALSE(bound[0]->valid());
    EXPECT_FALSE(bound[0]->call({}));
    EXPECT_TRUE(host().hasFunction("GlobalEventSystem.Bind"));
}

// collectgarbage returns the previous setting when it sets a new one, so the first chunk reads the
// values the host had applied while replacing them with 100 and 5000.
TEST_F(ScriptHostTest, CollectorTuningAndJitSwitch) {
    ASSERT_TRUE(host().runString(
        "pause = collectgarbage('setpause', 100)\n"
        "step = collectgarbage('setstepmul', 5000)"));
    EXPECT_EQ(host().getGlobal("pause"), Value(ScriptHost::kCollectorPause));
    EXPECT_EQ(host().getGlobal("step"), Value(ScriptHost::kCollectorStepMultiplier));
    host().setJitEnabled(false);
    ASSERT_TRUE(host().runString("jitOn = jit.status()"));
    EXPECT_EQ(host().getGlobal("jitOn"), Value(false));
    host().reset();  // the switch holds for a new runtime
    ASSERT_TRUE(host().runString("jitOn = jit.status()"));
    EXPECT_EQ(host().getGlobal("jitOn"), Value(false));
    // The switch outlives a reset, so the one in TearDown would not undo it. Leaving it off would
    // carry over into later tests.
    host().setJitEnabled(true);
    ASSERT_TRUE(host().runString("jitOn = jit.status()"));
    EXPECT_EQ(host().getGlobal("jitOn"), Value(true));
    EXPECT_NE(ScriptHost::runtimeVersion().find("2.1"), std::string::npos);
}

// Puts modules in three places: loose files in the storage folder, a signed package beside them,
// and the app's script folder. Each file returns a text naming its origin, so the result of a
// require shows which place answered.
TEST_F(ScriptHostTest, ModulesComeOnlyFromVerifiedPackagesAndTheScriptFolder) {
    fs::path dir = fs::temp_directory_path() / ("script-host-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "storage/game");
    fs::create_directories(dir / "app/game");
    auto write = [](const fs::path& p, const std::string& s) { std::ofstream(p) << s; };
    // Loose files in storage are never loaded, also not through a relative path.
    write(dir / "storage/game/Loose.lua", "return 'loose'");
    // This file is the target of the climbing paths below: from the app folder, "../storage/loose"
    // leads exactly here. It has to exist, or their refusal would prove nothing.
    write(dir / "storage/loose.lua", "return 'loose'");
    write(dir / "app/game/Shared.lua", "return 'app'");
    write(dir / "app/game/AppOnly.lua", "return 'app only'");

    // A key pair made for this run signs the package with sk, and the package manager checks it
    // with pk.
    yr::vdx::PublicKey pk;
    yr::vdx::SecretKey sk;
    yr::vdx::generateKeyPair(pk, sk);
    // game/Shared.lua is also in the app folder with a different text, which shows the order of
    // lookup. main.lua counts its own runs.
    std::vector<yr::vdx::Source> src = {
        {"game/Shared.lua", [] { return std::optional<std::string>("return 'package'"); }},
        {"game/World.lua", [] { return std::optional<std::string>("return {name = 'world'}"); }},
        {"main.lua", [] { return std::optional<std::string>("mainRan = (mainRan or 0) + 1"); }}};
    yr::vdx::BuildOptions o;
    o.name = "base.vdx";
    o.mainVersion = 1;
    o.subVersion = 1;
    std::string err;
    ASSERT_TRUE(yr::vdx::buildPackage(src, o, sk, (dir / "storage/base.vdx").string(), &err)) << err;
    auto* pm = yr::YRPackageManager::Instance();
    // The storage path and the key have to be in place before the package is added by name.
    pm->setStoragePath((dir / "storage").string());
    pm->setPublicKey(pk);
    ASSERT_EQ(pm->addPackageName("base.vdx").subVersion, 1u);
    auto* sm = yr::YRScriptManager::shareScriptManager();
    sm->setScriptFolder((dir / "app").string());

    // A refused require raises an error before the assignment happens, so got is cleared first.
    // Otherwise the result of the previous lookup would pass for this one.
    auto required = [](const std::string& module) {
        host().setGlobal("got", Value());
        host().runString("got = require('" + module + "')");
        return host().getGlobal("got");
    };
    // Package support off: only the app's folder.
    EXPECT_EQ(required("game.Shared"), Value("app"));
    EXPECT_TRUE(required("game.World").isNil());
    sm->setVdxSupport(true);
    // require keeps loaded modules in the runtime, so without a new one game.Shared would still
    // answer 'app'.
    host().reset();
    EXPECT_EQ(required("game.Shared"), Value("package"));
    // Slashes work like dots in a module name, and a module the package lacks is still found in
    // the app folder.
    EXPECT_EQ(required("game/AppOnly"), Value("app only"));
    EXPECT_TRUE(host().runString("assert(require('game.World').name == 'world')"));
    for (const char* refused : {"game.Loose", "loose", "../storage/loose", "game/../../storage/loose"})
        EXPECT_TRUE(required(refused).isNil()) << refused;
    // An absolute path to an existing file is refused as well, so dofile gives no way around the
    // lookup.
    EXPECT_FALSE(host().runString("dofile('" + (dir / "storage/loose.lua").string() + "')"));
    // loadfile follows the same order as require: the package's text comes back, not the app's.
    EXPECT_TRUE(host().runString("assert(loadfile('game/Shared.lua')() == 'package')"));
    EXPECT_TRUE(host().runString("assert(package.loadlib == nil and package.cpath == '')"));

    EXPECT_TRUE(sm->runScript(yr::YRScriptManager::kMainEntry));
    EXPECT_EQ(host().getGlobal("mainRan"), Value(1));
    yr::LogCapture logs;
    EXPECT_FALSE(sm->runScript("missing.lua"));
    EXPECT_TRUE(logs.contains("script not found: missing.lua"));
    fs::remove_all(dir);
}

}  // namespace
