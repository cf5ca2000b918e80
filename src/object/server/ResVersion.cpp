/*
 * Checks that a reply's resVer block has the needed keys, stopping with a log line at the first
 * check that fails; the types of the leaf values are not looked at.
 */
#include "src/object/server/ResVersion.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace ResVersion {

bool accept(const std::string& replyBody) {
    // With exceptions off, text that does not parse gives a discarded value, which is_object()
    // turns down below.
    auto j = nlohmann::json::parse(replyBody, nullptr, false);
    if (!j.is_object() || !j.contains("resVer") || !j["resVer"].is_object()) {
        yr::log("resVer missing or not an object");
        return false;
    }
    const auto& r = j["resVer"];
    for (const char* k : {"baseUrl", "version", "extendUrl"})
        if (!r.contains(k)) {
            yr::log(std::string("resVer lacks ") + k);
            return false;
        }
    if (!r.contains("pvr") || !r["pvr"].is_object() || !r["pvr"].contains("baseMD5") ||
        !r["pvr"].contains("extendMD5")) {
        yr::log("resVer lacks pvr");
        return false;
    }
    return true;
}

bool needsUpdate() {
    return false;
}

}  // namespace ResVersion
