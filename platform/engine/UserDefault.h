#pragma once
#include <map>
#include <string>

namespace yr {

// Key-value user defaults kept in one file. Every flush writes a new file, fsyncs it and renames
// it over the old one, so a kill never leaves a corrupt or half-old store. A text that was never
// written reads as the fallback ("" by default), a flag as false.
class UserDefault {
public:
    static UserDefault& getInstance();

    // Where the store lives; loads it (tests point this at a temporary folder).
    void setStorePath(const std::string& path);
    const std::string& storePath() const { return path_; }

    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    float getFloatForKey(const std::string& key, float fallback = 0) const;
    double getDoubleForKey(const std::string& key, double fallback = 0) const;
    void setStringForKey(const std::string& key, const std::string& value);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);
    // Writes the store; false (and a log line) when it could not be written.
    bool flush();
    // Forgets what is in memory and reads the file again (tests: "a restart").
    void reload();

private:
    UserDefault() = default;
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace yr
