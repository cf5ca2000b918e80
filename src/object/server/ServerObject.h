#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Value.h"
#include "src/common/BaseObj.h"

// One game server of the server list. Its property table is the decoded server entry itself
// (every key of the entry, lists and objects included, plus showOrders written by the sort);
// each getter reads one key of it: nil when absent (numbers, texts and flags as they came: a
// state given as the text "0" stays a text), except the four client versions ("0.0.0.0") and
// getServerBNewServer (false).
// A server of a parsed reply reads its values from the reply's shared fields (a value is made
// when read); its own table is made from them on first use of the table (getPT, getProperty,
// setProperty, updatePT), and from then on the getters read that table.
class ServerObject : public BaseObj {
  public:
    // One key of an entry (keys unique within the entry) and its value as decoded: numbers and
    // flags in place, a text as its place in Fields::texts, a list or an object as a value
    // made at parse time (in Fields::nested). Made into a yr::Value when read.
    struct Field {
        enum Kind : uint32_t { Int, Real, Bool, Text, Nested };
        uint32_t key;  // index into Fields::keys
        Kind kind;
        uint64_t bits;  // Int: the int64; Real: the double; Bool: 0/1; Text: offset | size << 32;
                        // Nested: index into Fields::nested
    };
    // The entries of one reply, one run of fields after the other.
    struct Fields {
        std::vector<std::string> keys;
        std::vector<Field> fields;
        std::string texts;
        std::vector<yr::Value> nested;

        yr::Value value(const Field& f) const;
        std::string_view text(const Field& f) const {
            return std::string_view(texts).substr(uint32_t(f.bits), f.bits >> 32);
        }
    };

    ServerObject() = default;
    explicit ServerObject(std::shared_ptr<PropertyTable> entry) { setPT(std::move(entry)); }
    // The entry held by fields [begin, end) of `fields`.
    ServerObject(std::shared_ptr<const Fields> fields, uint32_t begin, uint32_t end)
        : BaseObj(LazyTable{}), fields_(std::move(fields)), begin_(begin), end_(end) {}

    yr::Value getServerId() const { return value("id"); }
    yr::Value getServerName() const { return value("name"); }
    yr::Value getServerIp() const { return value("ip"); }
    yr::Value getServerPort() const { return value("port"); }
    yr::Value getServerState() const { return value("state"); }
    yr::Value getServerOrder() const { return value("orders"); }
    bool getServerBNewServer() const { return numberIs("sign", 2); }
    yr::Value getServerRecommend() const { return value("isRecommend"); }
    yr::Value getAndroidVer() const { return versionOr("clientVer"); }
    yr::Value getAndroidMiniVer() const { return versionOr("clientMiniVer"); }
    yr::Value getIosVer() const { return versionOr("iosVer"); }
    yr::Value getIosMiniVer() const { return versionOr("iosMiniVer"); }
    yr::Value getStartTime() const { return value("startTime"); }
    yr::Value getServicesUrl() const { return value("servicesUrl"); }
    yr::Value getCurrentResourceVer() const { return value("currentResourceVer"); }
    yr::Value getCurrentMainVer() const { return value("currentMainVer"); }
    yr::Value getClientUpdateUrl() const { return value("clientUpdateUrl"); }
    yr::Value getIosClentUpdateUrl() const { return value("iosUpdateUrl"); }
    yr::Value getShowOrders() const { return value("showOrders"); }

    // The value of a key of the table, nil when absent.
    yr::Value value(std::string_view key) const;
    // The id in text form (a whole number 12 as "12"), "" when absent.
    std::string idText() const { return textForm("id"); }
    std::string portText() const { return textForm("port"); }
    // Whether the key's value in text form equals the text (absent: never).
    bool textFormEquals(std::string_view key, std::string_view text) const;
    // The key holds a number equal to n.
    bool numberIs(std::string_view key, double n) const;
    bool isNumber(std::string_view key) const;
    double number(std::string_view key) const;  // 0 for no number
    // Recommended: isRecommend is the number 1 (the text "1" is not).
    bool isRecommended() const { return numberIs("isRecommend", 1); }

  private:
    std::shared_ptr<PropertyTable> makeTable() const override;
    // Calls fn with the key's value: a yr::Value of the table once it is made, else a view of
    // the stored field read the same way (isNil, isInt, isNumber, isString, asInt, asReal,
    // asString, toString).
    template <class Fn>
    auto read(std::string_view key, Fn fn) const;
    std::string textForm(std::string_view key) const;  // "" when absent

    std::shared_ptr<const Fields> fields_;
    uint32_t begin_ = 0, end_ = 0;

    yr::Value versionOr(std::string_view key) const {
        yr::Value v = value(key);
        return v.isNil() ? yr::Value("0.0.0.0") : v;
    }
};
