#pragma once
// The fault matrix's switches: options, and the hooks the services call to apply them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DevOptions.h"

namespace httplib {
struct Response;
}

namespace devserver {

class DevState;
struct ServerEntry;

// Names of the switches, their argument and help, and their setters (joined to DevOptions').
struct FaultFlag {
    const char* name;
    const char* arg;
    const char* help;
    std::optional<std::string> (*set)(Options&, const std::string&);
};
const std::vector<FaultFlag>& faultFlags();

// Targets of --refuse.
inline const std::set<std::string> kRefuseTargets = {"loginSetting", "bridge", "game"};

// A port bound on 127.0.0.1 that never listens, so a connection to it is refused; -1 when the
// socket cannot be made. The socket stays open for the process's life.
int refusingPort(std::string& error);

// The server list: the three servers, or --servers N of them; --all-maintenance puts every one
// in maintenance.
std::vector<ServerEntry> matrixServers(const Options& o);

// --body: answers the endpoint with the file's bytes (status 200) and gives true.
bool cannedBody(DevState& state, const std::string& endpoint, httplib::Response& res);

// --notice-without: the notice content reply without those keys.
void stripNotice(const Options& o, nlohmann::json& content);

// --frame-fault: the bytes to send for a reply frame to `requestId`; `close` is set when the
// connection must close after them.
std::vector<uint8_t> faultedFrame(const Options& o, uint16_t requestId, std::vector<uint8_t> frame,
                                  bool& close);

}  // namespace devserver
