// The user-defaults store, loaded from its file as at start-up, and the login's reading of it
// (the recent servers as the server views read them). Checks: no crash; every key reads through
// every getter; the recent lists never grow past their cap; a flush and a reload give back the
// same keys and texts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "src/config/UserDefaultKey.h"
#include "src/object/manager/ServerMgr.h"
#include "src/utils/stringUtils.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (yr::setLogToStderr(false), true);
    (void)quiet;
    auto& store = yr::UserDefault::getInstance();
    std::string path = fuzzfiles::Scratch::get().write("UserDefault.json", data, size);
    store.setStorePath(path);
    // The keys the file holds, as texts; nlohmann gives them back in key order.
    std::map<std::string, std::string> texts;
    auto j = nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr,
                                   false);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (!store.hasKey(k)) continue;
            texts[k] = store.getStringForKey(k);
            (void)store.getBoolForKey(k);
            (void)store.getIntegerForKey(k);
            (void)store.getFloatForKey(k);
            (void)store.getDoubleForKey(k);
        }
    for (const auto& k : Config::UserDefaultKey::all()) {
        (void)store.getBoolForKey(k);
        (void)store.getIntegerForKey(k);
        (void)store.getFloatForKey(k);
    }
    ServerMgr servers(ServerMgr::Services{
        [&store](const std::string& k) { return store.getStringForKey(k); },
        [&store](const std::string& k, const std::string& v) { store.setStringForKey(k, v); },
        [] {}, [] { return false; }, nullptr, nullptr, nullptr, nullptr});
    for (const auto& piece : stringUtils::split(servers.getRecentId(), "&"))
        (void)ServerMgr::recentEntryId(piece);
    servers.saveLastTimeServer(yr::Value("10.0.0.5"), yr::Value(7005), yr::Value("5"));
    check(stringUtils::split(servers.getRecentId(), "&").size() <=
          static_cast<size_t>(ServerMgr::MaxRecentServerCount) + 1);
    servers.removeRecentServer(yr::Value("5"));
    for (const auto& k : {Config::UserDefaultKey::Recent_Id, Config::UserDefaultKey::Recent_Server})
        if (texts.count(k)) texts[k] = store.getStringForKey(k);
    if (!store.flush()) return 0;
    store.reload();
    for (const auto& [k, v] : texts) check(store.hasKey(k) && store.getStringForKey(k) == v);
    return 0;
}
