#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/UiDemo.h"
#include "platform/engine/DesktopHost.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/FontResolver.h"
#include "platform/engine/HostOptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRGameConfig.h"
#include "src/main.h"

namespace {

// Bad usage: one line on stderr, exit code 2.
int usageError(const std::string& line) {
    std::fprintf(stderr, "login-client: %s\n", line.c_str());
    return 2;
}

bool readable(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) &&
           std::ifstream(path, std::ios::binary).good();
}

// The folder a new file would go to exists and may be written.
bool writableTarget(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0 &&
           !std::filesystem::is_directory(path, ec);
}

// What the client runs once it is up: the system's start-up, with the app's assets found
// through the file search paths.
void entry() {
    std::error_code ec;
    if (std::filesystem::is_directory(LOGIN_ASSETS_DIR, ec))
        yr::FileUtils::getInstance().addSearchPath(LOGIN_ASSETS_DIR);
    // The signed packages the build made from assets/: the copies shipped with the app.
    if (std::filesystem::is_directory(LOGIN_PACKAGES_DIR, ec))
        yr::FileUtils::getInstance().addSearchPath(LOGIN_PACKAGES_DIR);
    // The placeholder UI art the build draws.
    if (std::filesystem::is_directory(LOGIN_ART_DIR, ec)) yr::FileUtils::getInstance().addSearchPath(LOGIN_ART_DIR);
    // User defaults and written files live in the per-user data folder.
    const std::string data = YRGameHelper::getExtStoragePath();
    yr::FileUtils::getInstance().setWritablePath(data);
    if (yr::UserDefault::getInstance().storePath().empty())
        yr::UserDefault::getInstance().setStorePath(data + "UserDefault.json");
    Entry::run();
}

}  // namespace

int main(int argc, char** argv) {
    yr::HostOptionsParse parsed = yr::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) return usageError(parsed.error);
    const yr::HostOptions& o = *parsed.options;
    if (o.help) {
        std::fputs(yr::hostUsage().c_str(), stdout);
        return 0;
    }
    if (!o.configPath.empty()) {
        if (!readable(o.configPath)) return usageError("cannot read config file " + o.configPath);
        if (auto err = YRGameConfig::getInstance()->loadFile(o.configPath)) return usageError(*err);
    }
    if (!o.screenshotPath.empty() && !writableTarget(o.screenshotPath))
        return usageError("cannot write screenshot file " + o.screenshotPath);
    if (!o.logPath.empty() && !yr::setLogFile(o.logPath))
        return usageError("cannot write log file " + o.logPath);
    yr::FontResolver::warmUpInBackground();  // the font configuration loads while the window opens
    // The system's objects go while the platform singletons they talk to still exist.
    if (o.uiDemo) return yr::runDesktopHost(o, [] { app::runUiDemo(LOGIN_ART_DIR); }, Entry::resetForTests);
    return yr::runDesktopHost(o, entry, Entry::resetForTests);
}
