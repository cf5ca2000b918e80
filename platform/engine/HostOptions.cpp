/*
 * Turns the argument list into a HostOptions value or a one-line error. parseHostOptions looks
 * each argument up in a table whose entries point at fields of the result, and seconds converts
 * the numeric values. Rules that relate two options are checked after the loop, so the order of
 * the arguments does not matter to them.
 */
#include "platform/engine/HostOptions.h"

#include <charconv>
#include <cmath>
#include <map>

namespace yr {
namespace {

// Accepts 0 to 1e6 inclusive. from_chars stops at the first character it cannot use, so the end
// pointer check is what rejects "5s"; it also parses "inf" and "nan", which the isfinite check
// turns away.
std::optional<double> seconds(const std::string& s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0 ||
        v > 1e6)
        return std::nullopt;
    return v;
}

}  // namespace

std::string hostUsage() {
    return "usage: login-client [options]\n"
           "  --config FILE      build configuration (JSON)\n"
           "  --headless         draw offscreen, open no window (default without a display)\n"
           "  --screenshot FILE  write a PNG of the frame shown at --after seconds\n"
           "  --after S          when to take the screenshot (seconds, default 0)\n"
           "  --quit-after S     quit after S seconds\n"
           "  --log FILE         also write the log to FILE\n"
           "  --ui-demo          show the dialogs demo (message box, tips, spinner, cover)\n"
           "  --help             show this text\n";
}

HostOptionsParse parseHostOptions(const std::vector<std::string>& args) {
    HostOptions o;
    enum Kind { Text, Seconds, Flag };
    struct OptionDef {
        Kind kind;
        std::string* text;
        double* number;
        bool* flag;
    };
    // Each entry fills only the pointer that matches its kind. The pointers lead into the local o,
    // so the table is of use only inside this call.
    const std::map<std::string, OptionDef> optionDefs = {
        {"--config", {Text, &o.configPath, nullptr, nullptr}},
        {"--screenshot", {Text, &o.screenshotPath, nullptr, nullptr}},
        {"--log", {Text, &o.logPath, nullptr, nullptr}},
        {"--after", {Seconds, nullptr, &o.screenshotAfter, nullptr}},
        {"--quit-after", {Seconds, nullptr, &o.quitAfter, nullptr}},
        {"--headless", {Flag, nullptr, nullptr, &o.headless}},
        {"--help", {Flag, nullptr, nullptr, &o.help}},
        {"--ui-demo", {Flag, nullptr, nullptr, &o.uiDemo}},
    };
    auto fail = [](std::string msg) { return HostOptionsParse{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits at the first '=', so "--log=a=b" gives the name "--log" and the value "a=b".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        auto it = optionDefs.find(name);
        if (it == optionDefs.end()) return fail("unknown option '" + args[i] + "' (try --help)");
        const OptionDef& s = it->second;
        if (s.kind == Flag) {
            if (inlineValue) return fail(name + " takes no value");
            *s.flag = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // Takes the next argument whatever it looks like and moves i past it, so it is not
            // read as an option.
            value = args[++i];
        }
        if (value.empty()) return fail(name + " needs a value");
        if (s.kind == Text) {
            *s.text = value;
        } else if (auto v = seconds(value)) {
            *s.number = *v;
        } else {
            return fail(name + " needs a number of seconds, got '" + value + "'");
        }
    }
    // A negative time means the option was not given; seconds never returns one, so the two cases
    // cannot be confused.
    if (o.screenshotAfter >= 0 && o.screenshotPath.empty())
        return fail("--after needs --screenshot FILE");
    // From here on a screenshot path always comes with a time of 0 or more.
    if (!o.screenshotPath.empty() && o.screenshotAfter < 0) o.screenshotAfter = 0;
    return {o, ""};
}

}  // namespace yr
