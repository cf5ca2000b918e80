#pragma once
#include <string>

// Analytics of the native layer: on the desktop each event is one log line.
class YRGameAnalyzer {
public:
    // id from the main game's event table; text of the form key=value.
    static void logGameEvent(const std::string& id, const std::string& text);
    static void logGameEvent(long long id, const std::string& text);
};
