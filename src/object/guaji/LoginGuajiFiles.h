#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The test robot's two files in the data folder, as plain text in and plain text out:
// myAuto.txt (switch, slot index, slot records, recharge id; written by the tester, updated by
// the robot) and output.txt (role and server name per finished slot; the robot's own).
namespace LoginGuajiFiles {

inline constexpr const char* kSettingsFile = "myAuto.txt";
inline constexpr const char* kOutputFile = "output.txt";
inline constexpr int kSlots = 48;

// What the robot keeps of myAuto.txt at start.
struct Settings {
    bool on = false;                    // the member "on" is true
    int index = 1;                      // 1 to kSlots
    std::optional<std::string> server;  // the slot record's "server" in text form
    nlohmann::ordered_json rechargeId;  // as given (null when absent)
};
struct SettingsRead {
    Settings settings;
    std::string problem;  // why some or all of the text was not used ("" when all was)
};
// A missing or empty text gives the defaults silently; anything else that is not a JSON
// object gives the defaults with a problem line.
SettingsRead readSettings(const std::optional<std::string>& text);

// What one run that entered the game records.
struct Run {
    int slot = 1;
    std::string sdkInfo;  // the SDK information text (JSON object)
    std::string roleName;
    std::string serverName;
    nlohmann::ordered_json serverId;  // as the server list gives it
};
// The new texts of both files; a file that is nothing is left as it is, and `problems` says why.
struct Update {
    std::optional<std::string> settings;
    std::optional<std::string> output;
    std::vector<std::string> problems;
};
// From the current texts (nothing: no file). A missing or empty file starts empty; a file that
// is not a JSON object (or whose "all" is no list, or whose slot record is no object) is left
// alone. Only the three SDK members, the role, the server name and id are written.
Update update(const std::optional<std::string>& settingsText,
              const std::optional<std::string>& outputText, const Run& run);

// Reads a whole file; nothing when it is missing or cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Replaces a file by a complete new text (a temporary file renamed over it); false, with the
// old file in place, on any failure.
bool replaceFile(const std::string& path, const std::string& text);

}  // namespace LoginGuajiFiles
