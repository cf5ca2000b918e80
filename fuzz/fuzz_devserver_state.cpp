// The devserver's state file (accounts and their roles), opened from disk as at start-up, then
// changed as the game server changes it (a role created, one deleted), which rewrites the file.
// Checks: no crash; role ids stay unique; the rewritten file opens again to the same roles.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "tools/devserver/RoleStore.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool sameRoles(const std::vector<devserver::Role>& a, const std::vector<devserver::Role>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].level != b[i].level ||
            a[i].profession != b[i].profession || a[i].gender != b[i].gender ||
            a[i].createdMs != b[i].createdMs)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzfiles::Scratch::get().write("roles.json", data, size);
    devserver::RoleStore store;
    if (store.open(path)) return 0;
    // The accounts the file names (the store has no listing of its own).
    std::vector<std::string> accounts;
    auto doc = nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size),
                                     nullptr, false);
    if (doc.is_object() && doc.contains("accounts") && doc["accounts"].is_object())
        for (auto& [name, a] : doc["accounts"].items())
            if (accounts.size() < 8) accounts.push_back(name);
    std::string who = accounts.empty() ? std::string("tester") : accounts.front();
    std::set<std::string> ids;
    for (const auto& a : accounts)
        for (const auto& r : store.roles(a)) ids.insert(r.id);
    devserver::Role made;
    if (store.create(who, 2, 2, "Fuzzer01", 1700000000000, &made) == devserver::code::kOk) {
        check(!ids.count(made.id));
        auto mine = store.roles(who);
        if (mine.front().id != made.id) store.remove(who, mine.front().id);
    }
    devserver::RoleStore again;
    check(!again.open(path));
    accounts.push_back(who);
    for (const auto& a : accounts) check(sameRoles(again.roles(a), store.roles(a)));
    return 0;
}
