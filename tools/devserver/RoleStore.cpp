/*
 * Keeps accounts and their roles in memory and, when a path is set, writes the whole store to a
 * JSON file after each change. open() replaces the contents with a checked file and moves the id
 * counters past the ids found there. The public methods lock mu_ and reach an account through
 * accountLocked, which creates it on first mention. The helpers ending in Locked expect the mutex
 * to be held and must not take it themselves.
 */
#include "RoleStore.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/native/FileWorker.h"

namespace devserver {

using json = nlohmann::json;

namespace {

// Decodes one UTF-8 code point at s[i]; -1 for a bad sequence.
int32_t nextCodePoint(const std::string& s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 0xE4 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 matches no case and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return -1;
    // The mask keeps the payload bits of the first byte, and each further byte adds six. E4 B8 AD
    // starts as 4, becomes 0x138 and ends as 0x4E2D.
    int32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp;
}

// The number an id holds, when it is one.
std::optional<int64_t> idNumber(const std::string& id) {
    int64_t v = 0;
    auto r = std::from_chars(id.data(), id.data() + id.size(), v);
    // The number must fill the whole text: "12a" stops early and gives nothing, as does a value
    // too large for 64 bits.
    if (r.ec != std::errc() || r.ptr != id.data() + id.size()) return std::nullopt;
    return v;
}

// A whole number field in [lo, hi]; a missing one gives `fallback` when there is one. Anything
// else (a fraction, a text, a number out of range) is a damaged entry.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};
int64_t whole(const json& o, const char* key, int64_t lo, int64_t hi,
              std::optional<int64_t> fallback = std::nullopt) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (fallback) return *fallback;
        throw Damaged(std::string(key) + " missing");
    }
    // Unsigned values are compared as uint64_t, since one above the int64_t range would turn
    // negative if read as signed. They are not tested against lo, which holds as long as callers
    // pass a lo of 0 or less.
    bool fits = it->is_number_integer() &&
                (it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(hi)
                                          : it->get<int64_t>() >= lo && it->get<int64_t>() <= hi);
    if (!fits) throw Damaged(std::string(key) + " is not a whole number in range");
    return it->get<int64_t>();
}

}  // namespace

int32_t checkRoleName(const std::string& name) {
    // Length is counted in units, two for a CJK character and one for a Latin letter or digit, and
    // 4 to 8 are allowed. Two letters and one CJK character make 4 and pass; five CJK characters
    // make 10 and are too long. A bad character is reported before any length error, and an empty
    // name is too short.
    int units = 0;
    for (size_t i = 0; i < name.size();) {
        int32_t cp = nextCodePoint(name, i);
        bool latin = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9');
        bool cjk = cp >= 0x4E00 && cp <= 0x9FFF;
        if (!latin && !cjk) return code::kIllegalName;
        units += cjk ? 2 : 1;
    }
    if (units < 4) return code::kNameTooShort;
    if (units > 8) return code::kNameTooLong;
    return code::kOk;
}

std::optional<std::string> RoleStore::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    path_ = path;
    accounts_.clear();
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;  // a new store
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value that is not an object, so the
    // next check reports it too.
    json doc = json::parse(ss.str(), nullptr, false);
    auto bad = [&](const std::string& what) {
        return "login-devserver: state file " + path + ": " + what;
    };
    if (!doc.is_object() || !doc.contains("accounts") || !doc["accounts"].is_object())
        return bad("not a role store (needs an object with \"accounts\")");
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kIntMin = std::numeric_limits<int>::min(),
                      kIntMax = std::numeric_limits<int>::max();
    try {
        nextIdentity_ = whole(doc, "nextIdentity", 0, kMax, 10001);
        nextRole_ = whole(doc, "nextRole", 0, kMax, 100001);
        for (auto& [name, a] : doc["accounts"].items()) {
            Account acc;
            acc.identityId = a.at("identityId").get<std::string>();
            for (auto& r : a.at("roles")) {
                Role role;
                role.id = r.at("id").get<std::string>();
                role.name = r.at("name").get<std::string>();
                role.profession = static_cast<int>(whole(r, "profession", kIntMin, kIntMax));
                role.gender = static_cast<int>(whole(r, "gender", kIntMin, kIntMax));
                role.level = static_cast<int>(whole(r, "level", kIntMin, kIntMax));
                role.createdMs = whole(r, "createdMs", INT64_MIN, kMax, 0);
                acc.roles.push_back(role);
            }
            accounts_[name] = acc;
        }
    } catch (const std::exception& e) {  // json::exception or Damaged
        // Entries read before the damaged one are dropped, so a failed load leaves no accounts
        // behind.
        accounts_.clear();
        return bad(std::string("damaged entry: ") + e.what());
    }
    // New ids come after every id the file holds, whatever its counters say (a hand-edited or
    // older file): an id is never handed out twice.
    auto past = [](int64_t& next, const std::string& id) {
        // With next at 100001, an id of "100007" moves it to 100008; ids that are not numbers are
        // passed over. The largest number stays as it is, since adding one would overflow, and the
        // check after the loop rejects it.
        auto v = idNumber(id);
        if (v && *v >= next) next = *v == std::numeric_limits<int64_t>::max() ? *v : *v + 1;
    };
    for (const auto& [name, a] : accounts_) {
        past(nextIdentity_, a.identityId);
        for (const auto& r : a.roles) past(nextRole_, r.id);
    }
    if (nextIdentity_ == kMax || nextRole_ == kMax) {
        accounts_.clear();
        return bad("ids used up (nextIdentity or nextRole at the largest number)");
    }
    return std::nullopt;
}

Account& RoleStore::accountLocked(const std::string& account) {
    auto it = accounts_.find(account);
    if (it != accounts_.end()) return it->second;
    Account& a = accounts_[account];
    // Even a mere query reaches this for an unknown account, so the new identity is saved at once
    // and stays the same after a restart. The caller may use the returned reference only while it
    // holds mu_.
    a.identityId = std::to_string(nextIdentity_++);
    saveLocked();
    return a;
}

void RoleStore::saveLocked() {
    if (path_.empty()) return;
    json accounts = json::object();
    for (auto& [name, a] : accounts_) {
        json roles = json::array();
        for (auto& r : a.roles)
            roles.push_back({{"id", r.id},
                             {"name", r.name},
                             {"profession", r.profession},
                             {"gender", r.gender},
                             {"level", r.level},
                             {"createdMs", r.createdMs}});
        accounts[name] = {{"identityId", a.identityId}, {"roles", roles}};
    }
    json doc = {{"nextIdentity", nextIdentity_}, {"nextRole", nextRole_}, {"accounts", accounts}};
    // A failed write is only logged; the change stays in memory, and the next save writes the full
    // state again.
    std::string err = yr::writeFileAtomic(path_, doc.dump(2) + "\n");
    if (!err.empty()) fprintf(stderr, "login-devserver: state not saved: %s\n", err.c_str());
}

std::string RoleStore::identityOf(const std::string& account) {
    std::lock_guard<std::mutex> lock(mu_);
    return accountLocked(account).identityId;
}

std::vector<Role> RoleStore::roles(const std::string& account) {
    std::lock_guard<std::mutex> lock(mu_);
    return accountLocked(account).roles;
}

int32_t RoleStore::create(const std::string& account, int profession, int gender,
                          const std::string& name, int64_t nowMs, Role* out) {
    if (profession < 1 || profession > 3 || gender < 1 || gender > 2) return code::kBadProfession;
    if (int32_t c = checkRoleName(name); c != code::kOk) return c;
    std::lock_guard<std::mutex> lock(mu_);
    // Names are unique across all accounts, not just within this one.
    for (auto& [n, a] : accounts_)
        for (auto& r : a.roles)
            if (r.name == name) return code::kNameTaken;
    Account& acc = accountLocked(account);
    // Tested before an id is drawn, so a refused fourth role does not use up a number.
    if (acc.roles.size() >= 3) return code::kTooManyRoles;
    Role role{std::to_string(nextRole_++), name, profession, gender, 1, nowMs};
    acc.roles.push_back(role);
    saveLocked();
    if (out) *out = role;
    return code::kOk;
}

int32_t RoleStore::remove(const std::string& account, const std::string& roleId) {
    std::lock_guard<std::mutex> lock(mu_);
    auto& roles = accountLocked(account).roles;
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        if (it->id == roleId) {
            // Erasing invalidates the iterator, so the method saves and returns at once instead of
            // continuing the loop.
            roles.erase(it);
            saveLocked();
            return code::kOk;
        }
    }
    return code::kRoleNotFound;
}

std::optional<Role> RoleStore::find(const std::string& account, const std::string& roleId) {
    std::lock_guard<std::mutex> lock(mu_);
    // The role is returned as a copy, so it stays valid after the lock is released but does not
    // follow later changes.
    for (auto& r : accountLocked(account).roles)
        if (r.id == roleId) return r;
    return std::nullopt;
}

}  // namespace devserver
