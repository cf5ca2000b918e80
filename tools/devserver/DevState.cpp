/*
 * Holds what one part of the dev server issues and another looks up later: signs with their
 * grants, SDK tokens with their accounts, fault counters and recorded JSON. The maps and arrays
 * are touched only under mu_, and lookups return copies, so no caller keeps a reference into
 * guarded data. The server list is computed from the constant options at each call and needs no
 * lock.
 */
#include "DevState.h"

#include <sodium.h>

#include <chrono>

#include "DevFaults.h"

namespace devserver {

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a terminating zero, so 16 bytes need room for 33 characters;
    // pop_back then leaves the 32 digits.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

int64_t nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::vector<ServerEntry> DevState::servers() const {
    return matrixServers(options);
}

std::optional<ServerEntry> DevState::server(int id) const {
    for (auto& s : servers())
        if (s.id == id) return s;
    return std::nullopt;
}

std::string DevState::grant(const std::string& account, const std::string& identityId,
                            int64_t tstamp) {
    std::string sign = randomHex(32);
    std::lock_guard<std::mutex> lock(mu_);
    grants_[sign] = {account, identityId, tstamp};
    return sign;
}

std::optional<Grant> DevState::grantOf(const std::string& sign) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = grants_.find(sign);
    if (it == grants_.end()) return std::nullopt;
    return it->second;
}

std::string DevState::sdkToken(const std::string& account) {
    std::string token = randomHex(16);
    std::lock_guard<std::mutex> lock(mu_);
    sdkTokens_[token] = account;
    return token;
}

bool DevState::sdkTokenValid(const std::string& account, const std::string& token) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = sdkTokens_.find(token);
    // A known token is not enough: it must have been issued to this same account.
    return it != sdkTokens_.end() && it->second == account;
}

void DevState::recordStatistic(nlohmann::json record) {
    std::lock_guard<std::mutex> lock(mu_);
    statistics_.push_back(std::move(record));
}

nlohmann::json DevState::statistics() const {
    std::lock_guard<std::mutex> lock(mu_);
    return statistics_;
}

void DevState::recordClientInfo(nlohmann::json record) {
    std::lock_guard<std::mutex> lock(mu_);
    clientInfos_.push_back(std::move(record));
}

nlohmann::json DevState::clientInfos() const {
    std::lock_guard<std::mutex> lock(mu_);
    return clientInfos_;
}

bool DevState::faultApplies(const std::string& endpoint) {
    if (options.faultTimes <= 0) return true;
    std::lock_guard<std::mutex> lock(mu_);
    // Each call uses up one count, so ask once per request. With faultTimes 2, an endpoint's first
    // two calls give true and the third gives false.
    return ++faultCounts_[endpoint] <= options.faultTimes;
}

}  // namespace devserver
