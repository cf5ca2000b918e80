#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Value.h"
#include "src/common/BaseObj.h"

// The keys of a server entry that the login reads, plus showOrders, which the sort writes.
enum class ServerKey : uint8_t {
    id, name, ip, port, state, orders, sign, isRecommend, clientVer, clientMiniVer, iosVer,
    iosMiniVer, startTime, servicesUrl, currentResourceVer, currentMainVer, clientUpdateUrl,
    iosUpdateUrl, showOrders, Count_
};

// One decoded value of an entry, kept compact: texts live in the reply's shared text buffer.
struct ServerField {
    enum Kind : uint8_t { Nil, Bool, Int, Real, Text };
    Kind kind = Nil;
    uint32_t len = 0;
    union {
        int64_t i = 0;
        double d;
        uint64_t off;  // Text: offset into the text buffer
        bool b;
    };
};

// One game server of the server list, as the reply decoded it: getters give the entry's value,
// nil when it is absent (numbers, texts and flags as they came: a state given as the text "0"
// stays a text), except the four client versions ("0.0.0.0") and getServerBNewServer (false).
// The base's property table is not used.
class ServerObject : public BaseObj {
public:
    using Fields = std::array<ServerField, static_cast<size_t>(ServerKey::Count_)>;

    ServerObject() = default;
    // texts: the reply's text buffer, which must outlive the object (the server list keeps
    // both in one block).
    ServerObject(const Fields& fields, const std::string* texts) : f_(fields), texts_(texts) {}
    // Held through the list's handles only: a copy could outlive the reply's texts.
    ServerObject(const ServerObject&) = delete;
    ServerObject& operator=(const ServerObject&) = delete;
    ServerObject(ServerObject&&) = default;
    ServerObject& operator=(ServerObject&&) = default;

    yr::Value getServerId() const { return value(ServerKey::id); }
    yr::Value getServerName() const { return value(ServerKey::name); }
    yr::Value getServerIp() const { return value(ServerKey::ip); }
    yr::Value getServerPort() const { return value(ServerKey::port); }
    yr::Value getServerState() const { return value(ServerKey::state); }
    yr::Value getServerOrder() const { return value(ServerKey::orders); }
    bool getServerBNewServer() const { return numberIs(ServerKey::sign, 2); }
    yr::Value getServerRecommend() const { return value(ServerKey::isRecommend); }
    yr::Value getAndroidVer() const { return versionOr(ServerKey::clientVer); }
    yr::Value getAndroidMiniVer() const { return versionOr(ServerKey::clientMiniVer); }
    yr::Value getIosVer() const { return versionOr(ServerKey::iosVer); }
    yr::Value getIosMiniVer() const { return versionOr(ServerKey::iosMiniVer); }
    yr::Value getStartTime() const { return value(ServerKey::startTime); }
    yr::Value getServicesUrl() const { return value(ServerKey::servicesUrl); }
    yr::Value getCurrentResourceVer() const { return value(ServerKey::currentResourceVer); }
    yr::Value getCurrentMainVer() const { return value(ServerKey::currentMainVer); }
    yr::Value getClientUpdateUrl() const { return value(ServerKey::clientUpdateUrl); }
    yr::Value getIosClentUpdateUrl() const { return value(ServerKey::iosUpdateUrl); }
    yr::Value getShowOrders() const { return value(ServerKey::showOrders); }

    // The value of a key, nil when absent.
    yr::Value value(ServerKey k) const;
    // The id in text form (a whole number 12 as "12"), "" when absent.
    std::string idText() const;
    std::string portText() const;
    // Whether the key's value in text form equals the text (absent: never).
    bool textFormEquals(ServerKey k, std::string_view text) const;
    // The key holds a number equal to n.
    bool numberIs(ServerKey k, double n) const;
    bool isNumber(ServerKey k) const;
    double number(ServerKey k) const;  // 0 for no number
    // Recommended: isRecommend is the number 1 (the text "1" is not).
    bool isRecommended() const { return numberIs(ServerKey::isRecommend, 1); }

    const Fields& fields() const { return f_; }
    Fields& fields() { return f_; }

private:
    const ServerField& f(ServerKey k) const { return f_[static_cast<size_t>(k)]; }
    std::string_view text(const ServerField& x) const { return {texts_->data() + x.off, x.len}; }
    yr::Value versionOr(ServerKey k) const {
        return f(k).kind == ServerField::Nil ? yr::Value("0.0.0.0") : value(k);
    }
    static const std::string kNoTexts;
    Fields f_{};
    const std::string* texts_ = &kNoTexts;
};
