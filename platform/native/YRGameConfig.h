#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The build configuration: one JSON file read once by the host (--config FILE), read-only and
// constant for the run. docs/config.md lists every key with its meaning and default.
struct GameConfigData {
    std::string platform;           // "ios", "android" or "win32" (the desktop build)
    std::string qdCode1, qdCode2;   // channel codes as decimal texts
    std::string qdKey, gameKey, appKey, suffix;
    std::string loginSettingUrl, bridgeUrl;
    std::map<std::string, std::string> stringConfig;  // text switches by key
    // Settings that are not built in.
    std::string accountSign;       // sign value of the account-path bridge query
    std::string debugPassword;     // desktop debug password; "" = none
    std::string packagePublicKey;  // Ed25519 public key (64 hex digits) of script packages
    bool testMarkers = false;      // honour marker files in external storage
    std::string dataDir;           // overrides the per-user data folder; "" = default
    std::string clientVersion = "1.0.0.0";
    std::string sdkLoginUrl;       // login endpoint of the desktop stand-in SDK
    std::string sdkAccount;        // account the stand-in SDK logs in; "" = per device
    int httpConnectTimeoutSec = 10;
    int httpTimeoutSec = 30;

    bool operator==(const GameConfigData&) const = default;
};

// The keys the reader knows, in its order, each with whether it is required.
struct GameConfigKey {
    std::string key;
    bool required;
};
std::vector<GameConfigKey> gameConfigKeys();

// Parses a configuration text. On failure gives one line naming the file and the key.
std::variant<GameConfigData, std::string> parseGameConfig(const std::string& text,
                                                          const std::string& fileName);

class YRGameConfig {
public:
    // Never null. Before a load every getter gives its default.
    static YRGameConfig* getInstance();

    // Reads and installs the file; on failure gives the error line and keeps what was there.
    std::optional<std::string> loadFile(const std::string& path);
    // Installs parsed data directly (tests, tools).
    void setData(GameConfigData data);
    const GameConfigData& data() const { return data_; }

    const std::string& getPlatform() const { return data_.platform; }
    // "" when unset.
    std::string getStringConfig(const std::string& key) const;
    // Channel codes: numbers sent as 32-bit fields; 0 when the text is no number.
    int32_t getQDCode1() const;
    int32_t getQDCode2() const;
    const std::string& getQDCode1Text() const { return data_.qdCode1; }
    const std::string& getQDKey() const { return data_.qdKey; }
    const std::string& getGameKey() const { return data_.gameKey; }
    const std::string& getAppKey() const { return data_.appKey; }
    const std::string& getSuffix() const { return data_.suffix; }
    const std::string& getLoginSettingUrl() const { return data_.loginSettingUrl; }
    const std::string& getBridgeUrl() const { return data_.bridgeUrl; }

    const std::string& getAccountSign() const { return data_.accountSign; }
    const std::string& getDebugPassword() const { return data_.debugPassword; }
    const std::string& getPackagePublicKey() const { return data_.packagePublicKey; }
    bool getTestMarkersEnabled() const { return data_.testMarkers; }
    const std::string& getDataDir() const { return data_.dataDir; }
    const std::string& getClientVersion() const { return data_.clientVersion; }
    const std::string& getSdkLoginUrl() const { return data_.sdkLoginUrl; }
    const std::string& getSdkAccount() const { return data_.sdkAccount; }
    int getHttpConnectTimeoutSec() const { return data_.httpConnectTimeoutSec; }
    int getHttpTimeoutSec() const { return data_.httpTimeoutSec; }

private:
    YRGameConfig() = default;
    GameConfigData data_;
};
