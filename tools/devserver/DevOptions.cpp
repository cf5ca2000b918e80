/*
 * Turns the command line into an Options value, or into a line of text that says why not. A single
 * table drives both the parser and the help text: each row holds a flag's name, its argument, its
 * help and a setter that checks the value and stores it. The fault switches from DevFaults are
 * appended to that table, so they are parsed and listed in the same way. Parsing stops at the
 * first error, and nothing here acts on the options beyond reading the package key file.
 */
#include "DevOptions.h"

#include <charconv>
#include <fstream>
#include <functional>

#include "DevFaults.h"
#include "protocol/MessageIds.h"

namespace devserver {

namespace {

// Reads a whole string as decimal or 0x hex with an optional minus: "-0x10" gives -16. Text left
// over, as in "12ms", an empty string, a leading "+" and a number too big for 64 bits all give
// nullopt.
std::optional<int64_t> integer(const std::string& s) {
    int64_t v = 0;
    int base = 10;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    bool neg = false;
    if (b != e && *b == '-') neg = true, ++b;
    // Needs at least one character after the prefix. A bare "0x" is read as decimal instead, stops
    // at the "x" and is refused below.
    if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) base = 16, b += 2;
    auto [end, ec] = std::from_chars(b, e, v, base);
    if (ec != std::errc() || end != e || b == e) return std::nullopt;
    return neg ? -v : v;
}

// The range is checked on the 64-bit value, before the cast could cut it down to a valid-looking
// port. 0 is allowed and means any free port.
std::optional<int> port(const std::string& s) {
    auto v = integer(s);
    if (!v || *v < 0 || *v > 65535) return std::nullopt;
    return static_cast<int>(*v);
}

// "NAME=VALUE" split at the first "=".
bool pair(const std::string& s, std::string& name, std::string& value) {
    // An empty name is refused here, an empty value is not: "bridge=" passes and fails later, when
    // the value is read as a number. "a=b=c" gives "a" and "b=c".
    auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = s.substr(0, eq);
    value = s.substr(eq + 1);
    return true;
}

using Setter = std::function<std::optional<std::string>(Options&, const std::string&)>;

// One row of the option table. The setter gives nullopt when it took the value, else the reason,
// which parseOptions puts behind the flag's name.
struct Flag {
    const char* name;
    const char* arg;  // nullptr: a switch without a value
    const char* help;
    Setter set;
};

// The names in the message are written out by hand, so a change to kEndpoints has to be made here
// too.
std::optional<std::string> endpointError(const std::string& e) {
    if (kEndpoints.count(e)) return std::nullopt;
    return "unknown endpoint \"" + e +
           "\" (loginSetting, bridge, noticeList, noticeContent, statistics, sdk, updateList, files)";
}

// The short setters use the comma operator: they assign, then return nullopt. Setters that can
// also return a text need the return type spelled out, because a lambda cannot deduce one type
// from both. A flag whose arg is nullptr gets an empty string and ignores it.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> f = {
        {"--http-port", "N", "HTTP port on 127.0.0.1 (0 = any free port; default 8450)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto p = port(v);
             if (!p) return "must be a port from 0 to 65535";
             o.httpPort = *p;
             return std::nullopt;
         }},
        {"--tcp-port", "N", "game server port on 127.0.0.1 (0 = any free port; default 8451)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto p = port(v);
             if (!p) return "must be a port from 0 to 65535";
             o.tcpPort = *p;
             return std::nullopt;
         }},
        {"--state", "FILE", "role store (JSON), written atomically after every change",
         [](Options& o, const std::string& v) { return o.statePath = v, std::nullopt; }},
        {"--client-config", "FILE", "write a client build configuration for these ports",
         [](Options& o, const std::string& v) { return o.clientConfigPath = v, std::nullopt; }},
        {"--client-platform", "P", "platform of that configuration: win32 (default) or android",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (v != "win32" && v != "android") return "must be win32 or android";
             o.clientPlatform = v;
             return std::nullopt;
         }},
        {"--client-data-dir", "DIR", "data folder written into that configuration",
         [](Options& o, const std::string& v) { return o.clientDataDir = v, std::nullopt; }},
        {"--client-package-key", "FILE",
         "package public key file (64 hex digits) written into that configuration",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             std::ifstream in(v);
             std::string key;
             // Takes the first word only, so a newline at the end of the file does no harm. An
             // empty file fails here with the same message as a missing one.
             if (!(in >> key)) return "cannot read " + v;
             bool hex = key.size() == 64;
             for (char c : key) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
             if (!hex) return v + " does not hold 64 hex digits";
             // The key itself is kept, not the path: the file is read once, while the options are
             // parsed.
             o.clientPackageKey = key;
             return std::nullopt;
         }},
        {"--files", "DIR", "serve the files of DIR under /files/ (package downloads)",
         [](Options& o, const std::string& v) { return o.filesDir = v, std::nullopt; }},
        {"--update-list", "FILE",
         "patches offered by the update list: a JSON array of {version, md5, resName}; the "
         "files are fetched from --files as patch_<version>_<format>.vdx",
         [](Options& o, const std::string& v) { return o.updateListPath = v, std::nullopt; }},
        {"--account-sign", "SIGN", "sign value of account logins (default DEVS)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // An empty sign could never log in, since the bridge answers an empty sign parameter
             // with code 1 before comparing it.
             if (v.empty()) return "must not be empty";
             o.accountSign = v;
             return std::nullopt;
         }},
        {"--game-key", "KEY", "game key the bridge accepts (default yrlogin)",
         [](Options& o, const std::string& v) { return o.gameKey = v, std::nullopt; }},
        {"--res-version", "V", "resource version of the servers (default 0.1.6.0)",
         [](Options& o, const std::string& v) { return o.resVersion = v, std::nullopt; }},
        {"--package-version", "V",
         "version of the whole packages in the server list (default: --res-version)",
         [](Options& o, const std::string& v) { return o.packageVersion = v, std::nullopt; }},
        {"--corrupt-files", nullptr, "fault: /files answers with one byte of the file changed",
         [](Options& o, const std::string&) { return o.corruptFiles = true, std::nullopt; }},
        {"--files-rate", "N", "fault: /files sends at most N bytes a second",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             // Starts at 1 because a filesRate of 0 means no limit in the files route.
             if (!n || *n < 1 || *n > (int64_t{1} << 40)) return "must be a number of bytes from 1";
             o.filesRate = *n;
             return std::nullopt;
         }},
        {"--main-version", "N", "resource main version of the servers (default 1)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             if (!n || *n < 0 || *n > 65535) return "must be a number from 0 to 65535";
             o.mainVersion = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--client-version", "V", "newest client version of the servers (default 1.0.0.0)",
         [](Options& o, const std::string& v) { return o.clientVersion = v, std::nullopt; }},
        {"--client-mini-version", "V", "least client version of the servers (default 1.0.0.0)",
         [](Options& o, const std::string& v) { return o.clientMiniVersion = v, std::nullopt; }},
        {"--delay-ms", "N", "fault: delay every HTTP and game-server reply by N ms",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             // At most ten minutes; the bound also makes the cast to int exact.
             if (!n || *n < 0 || *n > 600000) return "must be a number of ms from 0 to 600000";
             o.delayMs = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--drop-after", "N", "fault: close each game connection after answering N messages",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             if (!n || *n < 0 || *n > 1000000) return "must be a number from 0";
             o.dropAfter = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--malformed-json", "ENDPOINT", "fault: that endpoint answers broken JSON (repeatable)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (auto e = endpointError(v)) return e;
             // A set, so naming an endpoint twice changes nothing and several endpoints add up.
             o.malformed.insert(v);
             return std::nullopt;
         }},
        {"--http-status", "ENDPOINT=STATUS", "fault: that endpoint answers STATUS, empty body",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             std::string name, value;
             if (!pair(v, name, value)) return "must be ENDPOINT=STATUS";
             if (auto e = endpointError(name)) return e;
             auto s = integer(value);
             if (!s || *s < 100 || *s > 599) return "STATUS must be from 100 to 599";
             // One status per endpoint: a later --http-status for the same name replaces the
             // earlier one.
             o.httpStatus[name] = static_cast<int>(*s);
             return std::nullopt;
         }},
        {"--maintenance", nullptr, "fault: server 1 is in maintenance too, with a notice",
         [](Options& o, const std::string&) { return o.maintenance = true, std::nullopt; }},
        {"--result-code", "MSG=CODE",
         "fault: answer request MSG (name or id) with G2C_Result CODE (e.g. 0x8000000B)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             std::string name, value;
             if (!pair(v, name, value)) return "must be MSG=CODE";
             // The name is tried first; only when it is unknown is the text read as a numeric id,
             // which must fit the 16-bit key of resultCodes.
             int id = protocol::messageIdByName(name);
             if (id < 0) {
                 auto n = integer(name);
                 if (!n || *n < 0 || *n > 65535) return "unknown message \"" + name + "\"";
                 id = static_cast<int>(*n);
             }
             // The accepted range spans both the signed and the unsigned 32-bit numbers, so a code
             // can be given in either form.
             auto code = integer(value);
             if (!code || *code < INT32_MIN || *code > UINT32_MAX)
                 return "CODE must be a 32-bit number";
             // Going through uint32_t keeps the bit pattern: 0x8000000B is 2147483659 and is
             // stored as -2147483637, the same as when that negative number is given.
             o.resultCodes[static_cast<uint16_t>(id)] =
                 static_cast<int32_t>(static_cast<uint32_t>(*code));
             return std::nullopt;
         }},
        {"--bridge-code", "N", "fault: the bridge answers code N (with --bridge-msg, msg)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             // Signed range only, unlike --result-code: a hex code above 0x7FFFFFFF is refused
             // here.
             if (!n || *n < INT32_MIN || *n > INT32_MAX) return "must be a number";
             o.bridgeCode = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--bridge-msg", "TEXT", "fault: message of a refused bridge authentication",
         [](Options& o, const std::string& v) { return o.bridgeMsg = v, std::nullopt; }},
        {"--hang", "ENDPOINT", "fault: that endpoint answers only after --hang-ms (repeatable)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (auto e = endpointError(v)) return e;
             // Only marks the endpoint; the length of the wait is hangMs, shared by all hanging
             // endpoints, and the order of the two flags does not matter.
             o.hang.insert(v);
             return std::nullopt;
         }},
        {"--hang-ms", "N", "how long a hanging endpoint waits (default 15000)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             if (!n || *n < 0 || *n > 600000) return "must be a number of ms from 0 to 600000";
             o.hangMs = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--silent-game", nullptr, "fault: game connections are accepted and never answered",
         [](Options& o, const std::string&) { return o.silentGame = true, std::nullopt; }},
        {"--fault-times", "N",
         "faults hit only the first N requests of an endpoint (or game connections); 0 = all",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = integer(v);
             if (!n || *n < 0 || *n > 1000000) return "must be a number from 0";
             // One limit for all faults, not one per flag; 0 leaves them on for good.
             o.faultTimes = static_cast<int>(*n);
             return std::nullopt;
         }},
    };
    // Joined once, on the first call, and never changed after, so pointers to its rows stay valid.
    // The fault switches come last, which is also their place in the help text.
    static const std::vector<Flag> all = [] {
        std::vector<Flag> out = f;
        for (const auto& m : faultFlags()) out.push_back({m.name, m.arg, m.help, m.set});
        return out;
    }();
    return all;
}

}  // namespace

std::string helpText() {
    std::string out =
        "usage: login-devserver [options]\n"
        "Loopback stand-in for the login services: login setting, bridge, notices, statistics\n"
        "and SDK login over HTTP, and a game server over TCP. Prints the ports it listens on.\n\n";
    for (auto& f : flags()) {
        std::string left = std::string("  ") + f.name + (f.arg ? std::string(" ") + f.arg : "");
        // The help column starts at 32. "  --http-status ENDPOINT=STATUS" is 31 long and gets one
        // space; a left part of 32 or more puts its help on the next line, indented to the same
        // column.
        if (left.size() < 32)
            left.resize(32, ' ');
        else
            left += "\n" + std::string(32, ' ');
        out += left + f.help + "\n";
    }
    // Added by hand because --help is no row of the table: parseOptions handles it before the
    // lookup.
    out += "  --help                        this text\n";
    return out;
}

// The string in the result has two meanings: exactly "help" asks for the help text, anything else
// is an error line beginning with "login-devserver: ". The caller has to tell them apart.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Seen only in the place of a flag, and only if no earlier argument failed: in "--state
        // --help" it is the value of --state.
        if (a == "--help" || a == "-h") return std::string("help");
        const Flag* flag = nullptr;
        for (auto& f : flags())
            if (a == f.name) flag = &f;
        if (!flag) return "login-devserver: unknown option " + a + " (see --help)";
        std::string value;
        if (flag->arg) {
            if (i + 1 >= args.size())
                return "login-devserver: " + a + " needs a value " + flag->arg;
            // The next argument is taken as it stands, even with a leading "-", so that negative
            // numbers such as "--bridge-code -5" work. The extra step of i keeps it from being
            // read as a flag.
            value = args[++i];
        }
        // Setters run in the order given, so a repeated single-value flag ends with its last
        // value. Each value is checked alone; combinations of flags are not.
        if (auto err = flag->set(o, value)) return "login-devserver: " + a + ": " + *err;
    }
    return o;
}

}  // namespace devserver
