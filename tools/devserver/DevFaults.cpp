/*
 * Turns the fault flags of the command line into Options and applies those options to what the
 * server sends. Each row of faultFlags joins a flag and its help text to a setter that checks the
 * value and stores it. The functions after it read the stored options when a server list, a canned
 * body, a notice or a reply frame is made. Without any fault set, bodies, notices and frames pass
 * through unchanged.
 */
#include "DevFaults.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "DevState.h"
#include "protocol/MessageIds.h"

namespace devserver {

namespace {

// The setters share one contract: nullopt means the value was taken into o, a text says why it was
// refused, and then o is unchanged.
std::optional<std::string> setRefuse(Options& o, const std::string& v) {
    if (!kRefuseTargets.count(v)) return "must be loginSetting, bridge or game";
    o.refuse.insert(v);
    return std::nullopt;
}

std::optional<std::string> setBody(Options& o, const std::string& v) {
    auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0) return "must be ENDPOINT=FILE";
    // Split at the first equals sign, so the file name may contain more of them.
    std::string endpoint = v.substr(0, eq), file = v.substr(eq + 1);
    if (!kEndpoints.count(endpoint)) return "unknown endpoint \"" + endpoint + "\"";
    // Opened only to report an unreadable file at once. The bytes are read anew for each answer in
    // cannedBody, so the file can be edited while the server runs.
    if (!std::ifstream(file, std::ios::binary)) return "cannot read " + file;
    o.bodyFiles[endpoint] = file;
    return std::nullopt;
}

std::optional<std::string> setServers(Options& o, const std::string& v) {
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The end check refuses trailing text: from "12x" from_chars reads 12 without an error but
    // stops at the x.
    if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 100000)
        return "must be a number from 1 to 100000";
    o.serverCount = n;
    return std::nullopt;
}

std::optional<std::string> setFrameFault(Options& o, const std::string& v) {
    auto eq = v.find('=');
    if (eq == std::string::npos) return "must be KIND=MSG";
    std::string kind = v.substr(0, eq), msg = v.substr(eq + 1);
    if (kind != "cut" && kind != "length" && kind != "short")
        return "KIND must be cut, length or short";
    int id = protocol::messageIdByName(msg);
    // Tested before the cast below, which would turn -1 into the valid looking id 65535.
    if (id < 0) return "unknown message \"" + msg + "\"";
    // A second fault for the same message replaces the first.
    o.frameFaults[static_cast<uint16_t>(id)] = kind;
    return std::nullopt;
}

}  // namespace

// A nullptr in the second place marks a flag without a value; its setter ignores the text it is
// handed.
const std::vector<FaultFlag>& faultFlags() {
    static const std::vector<FaultFlag> f = {
        {"--refuse", "TARGET",
         "fault: loginSetting, bridge or game points at a port that refuses connections "
         "(repeatable)",
         setRefuse},
        {"--body", "ENDPOINT=FILE", "fault: that endpoint answers 200 with the bytes of FILE",
         setBody},
        {"--servers", "N", "fault: the server list holds N servers (server 1 first)", setServers},
        {"--all-maintenance", nullptr, "fault: every server of the list is in maintenance",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.allMaintenance = true;
             return std::nullopt;
         }},
        {"--frame-fault", "KIND=MSG",
         "fault: the reply to request MSG goes out cut in half before a close (cut), with a "
         "length over the frame limit (length) or with its body one byte short (short)",
         setFrameFault},
        {"--client-account-sign", "SIGN",
         "fault: the client configuration carries this account sign (the bridge refuses it)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return "must not be empty";
             o.clientAccountSign = v;
             return std::nullopt;
         }},
        {"--notice-without", "KEY",
         "fault: notice contents come without KEY (content, noticeName, noticeTitle; repeatable)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (v != "content" && v != "noticeName" && v != "noticeTitle")
                 return "must be content, noticeName or noticeTitle";
             o.noticeWithout.insert(v);
             return std::nullopt;
         }},
        {"--cut-files", nullptr, "fault: /files closes the connection after half the file",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.cutFiles = true;
             return std::nullopt;
         }},
    };
    return f;
}

int refusingPort(std::string& error) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then reads
    // back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The message is built before close, which could overwrite errno.
        error =
            std::string("login-devserver: cannot bind a refusing port: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return -1;
    }
    // The descriptor stays open on success, which keeps the port taken for as long as the process
    // runs.
    return ntohs(addr.sin_port);  // bound, never listening: connects are refused
}

std::vector<ServerEntry> matrixServers(const Options& o) {
    std::vector<ServerEntry> list = {
        {1, "本地一服", o.maintenance ? 1 : 2, 30, true, true},
        {2, "维护二服", 1, 20, false, false},
        {3, "停服三服", 0, 10, false, false},
    };
    // A count of 0 keeps the three rows as they are. A count of 2 drops the third row, and a count
    // of 5 keeps all three and adds ids 4 and 5.
    if (o.serverCount > 0) {
        list.resize(std::min<size_t>(list.size(), size_t(o.serverCount)));
        for (int id = 4; id <= o.serverCount; ++id)
            list.push_back({id, "服" + std::to_string(id), 2, id % 1000, false, id % 7 == 0});
    }
    // Comes last, so that it also covers the added servers and overrides the state chosen for
    // server 1.
    if (o.allMaintenance)
        for (auto& s : list) s.state = 1;
    return list;
}

bool cannedBody(DevState& state, const std::string& endpoint, httplib::Response& res) {
    auto it = state.options.bodyFiles.find(endpoint);
    // The file is looked up first, so faultApplies is asked only for endpoints that have one. On
    // false, res is untouched and the caller can give its normal answer.
    if (it == state.options.bodyFiles.end() || !state.faultApplies("body:" + endpoint))
        return false;
    std::ifstream in(it->second, std::ios::binary);
    // Braces are needed: with parentheses this would declare a function named body.
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    res.status = 200;
    res.set_content(body, "application/json; charset=utf-8");
    return true;
}

void stripNotice(const Options& o, nlohmann::json& content) {
    // Erasing an absent key does nothing, but content has to be a JSON object, since erase by key
    // throws on other types.
    for (const auto& key : o.noticeWithout) content.erase(key);
}

std::vector<uint8_t> faultedFrame(const Options& o, uint16_t requestId, std::vector<uint8_t> frame,
                                  bool& close) {
    auto it = o.frameFaults.find(requestId);
    // The first four bytes hold the length and two more come before the body, so a frame under 6
    // bytes has no full header to work on.
    if (it == o.frameFaults.end() || frame.size() < 6) return frame;
    const std::string& kind = it->second;
    if (kind == "cut") {
        // The length field keeps its old value: a frame of 20 bytes goes out as 10 that still
        // announce 16, and then the connection closes.
        frame.resize(frame.size() / 2);
        close = true;
    } else if (kind == "length") {
        // The length is stored high byte first, so this makes it at least 0x7f000000.
        frame[0] = 0x7f;  // far over the frame limit
        close = true;
    } else if (frame.size() > 6) {  // short: the last body byte goes, the length follows
        frame.pop_back();
        // The length leaves out its own four bytes: a frame of 20 bytes becomes 19 with length 15.
        // The frame stays consistent, so only the parsing of the body can notice the lost byte,
        // and close is not set. A frame of exactly 6 bytes has no body to shorten and goes out
        // unchanged.
        uint32_t len = static_cast<uint32_t>(frame.size() - 4);
        for (int i = 0; i < 4; ++i) frame[size_t(i)] = uint8_t(len >> (24 - 8 * i));
    }
    return frame;
}

}  // namespace devserver
