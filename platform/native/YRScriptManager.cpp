/*
 * Lets the script host load modules from the mounted packages, through a module source that reads
 * from YRPackageManager while package support is on.
 */
#include "platform/native/YRScriptManager.h"

#include "platform/engine/Log.h"
#include "platform/native/YRPackageManager.h"
#include "platform/script/ScriptHost.h"

namespace yr {

YRScriptManager* YRScriptManager::shareScriptManager() {
    static YRScriptManager manager;
    return &manager;
}

YRScriptManager::YRScriptManager() { install(); }

void YRScriptManager::install() {
    // Capturing this is sound for the shared instance, a static that lives until exit. The flag is
    // read at each look-up, so switching it needs no new install.
    ScriptHost::instance().setModuleSource([this](const std::string& path) -> std::optional<std::string> {
        if (!vdxSupport_) return std::nullopt;
        return YRPackageManager::Instance()->readFile(path);
    });
}

void YRScriptManager::setVdxSupport(bool on) {
    if (on != vdxSupport_) log(std::string("script loading from packages ") + (on ? "on" : "off"));
    vdxSupport_ = on;
}

void YRScriptManager::setScriptFolder(const std::string& dir) {
    ScriptHost::instance().setScriptFolder(dir);
}

bool YRScriptManager::runScript(const std::string& path) {
    // Sets the source again before each run, in case the host's was replaced since.
    install();
    return ScriptHost::instance().runScript(path);
}

void YRScriptManager::reset() {
    vdxSupport_ = false;
    ScriptHost::instance().setScriptFolder("");
    install();
}

}  // namespace yr
