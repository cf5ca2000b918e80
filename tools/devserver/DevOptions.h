#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace devserver {

// Endpoints that fault switches name.
inline const std::set<std::string> kEndpoints = {"loginSetting",  "bridge",     "noticeList",
                                                 "noticeContent", "statistics", "sdk",
                                                 "updateList",    "files"};

struct Options {
    int httpPort = 8450;
    int tcpPort = 8451;
    std::string statePath;         // "" = roles in memory only
    std::string clientConfigPath;  // "" = none written
    std::string clientPlatform = "win32";
    std::string clientDataDir;
    std::string clientPackageKey;  // 64 hex digits, or ""
    std::string filesDir;          // served under /files/
    std::string updateListPath;    // patches the update list offers; "" = none
    std::string accountSign = "DEVS";
    std::string gameKey = "yrlogin";
    std::string resVersion = "0.1.6.0";  // the version of the sample packages
    std::string packageVersion;          // of the whole packages in resVer; "" = resVersion
    int mainVersion = 1;
    std::string clientVersion = "1.0.0.0";
    std::string clientMiniVersion = "1.0.0.0";
    // Faults.
    int delayMs = 0;
    int dropAfter = -1;  // -1 = never
    std::set<std::string> malformed;
    std::map<std::string, int> httpStatus;
    bool maintenance = false;
    std::map<uint16_t, int32_t> resultCodes;  // request id -> errCode answered instead
    std::optional<int> bridgeCode;
    std::string bridgeMsg;
    std::set<std::string> hang;  // endpoints that answer only after hangMs
    int hangMs = 15000;
    bool silentGame = false;  // game connections are accepted and never answered
    int faultTimes = 0;       // faults hit the first N requests (connections); 0 = all
    bool corruptFiles = false;  // /files answers with one byte changed
    int64_t filesRate = 0;      // /files sends at most this many bytes a second; 0 = no limit
    // Faults of the fault matrix (DevFaults.cpp).
    std::set<std::string> refuse;                  // loginSetting, bridge, game: a closed port
    std::map<std::string, std::string> bodyFiles;  // endpoint -> file answered as the body
    int serverCount = 0;                           // servers in the list; 0 = the three
    bool allMaintenance = false;                   // every server in maintenance
    std::map<uint16_t, std::string> frameFaults;   // request id -> cut, length or short
    bool cutFiles = false;                         // /files closes after half the body
    std::set<std::string> noticeWithout;           // keys left out of every notice content
    std::string clientAccountSign;                 // the client config's sign; "" = accountSign
};

// The options, or one error line; "help" when --help was asked.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);
std::string helpText();

}  // namespace devserver
