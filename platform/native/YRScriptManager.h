#pragma once
#include <optional>
#include <string>

namespace yr {

// Runs scripts in the script host from the mounted packages. Until package support is switched
// on, scripts come only from the app's read-only script folder; after it, the packages are
// searched first (module loading included).
class YRScriptManager {
public:
    static YRScriptManager* shareScriptManager();

    void setVdxSupport(bool on);
    bool isVdxSupport() const { return vdxSupport_; }
    // The app's read-only script folder ("" for none).
    void setScriptFolder(const std::string& dir);

    // Runs a script by its path inside the packages (e.g. the main game's entry "main.lua");
    // false when it is missing or raised an error (both logged; the client goes on).
    bool runScript(const std::string& path);

    // The main game's entry script inside the base package.
    static constexpr const char* kMainEntry = "main.lua";

    // Tests: package support off, no script folder.
    void reset();

private:
    YRScriptManager();
    void install();
    bool vdxSupport_ = false;
};

}  // namespace yr
