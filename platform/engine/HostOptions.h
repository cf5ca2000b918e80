#pragma once
#include <optional>
#include <string>
#include <vector>

namespace yr {

// Command line of the desktop host (login-client).
struct HostOptions {
    std::string configPath;      // --config FILE
    bool headless = false;       // --headless (also chosen when there is no display)
    std::string screenshotPath;  // --screenshot FILE
    double screenshotAfter = -1;  // --after S
    double quitAfter = -1;        // --quit-after S
    std::string logPath;          // --log FILE
    bool help = false;            // --help
    bool uiDemo = false;          // --ui-demo: the UI framework's demo instead of the login
};

struct HostOptionsParse {
    std::optional<HostOptions> options;
    std::string error;  // one line, set when options is empty
};

// Parses the arguments after the program name. Checks the form only (flags, values, numbers);
// the host checks the files.
HostOptionsParse parseHostOptions(const std::vector<std::string>& args);

// The text of --help.
std::string hostUsage();

}  // namespace yr
