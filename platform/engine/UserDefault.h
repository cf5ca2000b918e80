#pragma once
#include <map>
#include <string>

#include "platform/engine/Value.h"

namespace yr {

// Key-value user defaults kept in one JSON file. Every flush writes a new file beside the store,
// fsyncs it and renames it over the old one, so a kill never leaves a corrupt or half-old store
// (a temporary file left by a kill is ignored and removed on the next load). A text that was
// never written reads as the fallback ("" by default), a flag as false, a number as 0.
// Reads convert between kinds the way a text store would: an integer reads as its digits, the
// text "30" reads as the integer 30, "true"/"false" as a flag.
class UserDefault {
  public:
    static UserDefault& getInstance();

    // Where the store lives; loads it (tests point this at a temporary folder). Folders are
    // created on the first flush.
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
    // Writes the store; false (and a log line) when it could not be written, in which case the
    // file on disk is still the last good store.
    bool flush();
    // Forgets what is in memory and reads the file again (tests: "a restart").
    void reload();
    // Forgets everything in memory (not on disk).
    void clear() { values_.clear(); }

  private:
    UserDefault() = default;
    const Value* find(const std::string& key) const;
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace yr
