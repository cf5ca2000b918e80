#include "platform/native/YRGameAnalyzer.h"

#include "platform/engine/Log.h"

void YRGameAnalyzer::logGameEvent(const std::string& id, const std::string& text) {
    yr::log("[analytics] " + id + " " + text);
}

void YRGameAnalyzer::logGameEvent(long long id, const std::string& text) {
    logGameEvent(std::to_string(id), text);
}
