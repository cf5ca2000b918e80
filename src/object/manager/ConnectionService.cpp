#include "src/object/manager/ConnectionService.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"

namespace {

yr::Scheduler& sched() {
    return yr::Director::getInstance().scheduler();
}

// A port 1-65535 given as a whole number or a text of digits; 0 for anything else.
int portOf(const yr::Value& p) {
    if (p.isInt()) return p.asInt() >= 1 && p.asInt() <= 65535 ? static_cast<int>(p.asInt()) : 0;
    if (p.isReal()) {
        double d = p.asReal();
        return d >= 1 && d <= 65535 && d == std::floor(d) ? static_cast<int>(d) : 0;
    }
    if (!p.isString()) return 0;
    const std::string& s = p.asString();
    if (s.empty() || s.size() > 5 || !std::all_of(s.begin(), s.end(), ::isdigit)) return 0;
    int v = std::stoi(s);
    return v >= 1 && v <= 65535 ? v : 0;
}

}  // namespace

ConnectionService::ConnectionService(Native native)
    : native_(std::move(native)), self_(std::make_shared<ConnectionService*>(this)) {
    if (native_.enable) native_.enable();
}

ConnectionService::~ConnectionService() {
    endConnectSchedule();
    stopTimeoutSchedule();
    endPackageSchedule();
    endReplyWatch();
}

void ConnectionService::tell(int code) {
    if (callback_) {
        auto cb = callback_;  // the listener may replace itself
        cb(code);
    }
}

void ConnectionService::notifyNetworkEvent(const yr::Value& code) {
    if (code.isNumber()) tell(static_cast<int>(code.asInt()));
}

bool ConnectionService::connect(const yr::Value& ip, const yr::Value& port) {
    if (state_ == ConnectState::Connecting || state_ == ConnectState::Connected) return false;
    if (ip.isNil() || port.isNil()) return false;
    const int p = portOf(port);
    if (!ip.isString() || ip.asString().empty() || p == 0) {
        yr::log(
            "ConnectionService:connect refused: no valid address (ip must be a non-empty "
            "text, port 1-65535)");
        return false;
    }
    state_ = ConnectState::Connecting;
    startTimeoutSchedule();
    endConnectSchedule();
    const std::string host = ip.asString();
    connectSchId_ = sched().scheduleOnce(
        [this, host, p] {
            connectSchId_ = yr::kNoTimer;
            doConnect(host, p);
        },
        kConnectDelaySeconds);
    return true;
}

void ConnectionService::doConnect(const std::string& ip, int port) {
    if (state_ != ConnectState::Connecting) return;
    ip_ = ip;
    port_ = port;
    const uint64_t attempt = ++attempts_;
    openAttempt_ = attempt;
    std::weak_ptr<ConnectionService*> self = self_;
    if (native_.connect)
        native_.connect(ip, port, [self, attempt](int code) {
            if (auto s = self.lock()) (*s)->onNativeResult(attempt, code);
        });
}

void ConnectionService::onNativeResult(uint64_t attempt, int code) {
    yr::log("ConnectionService:doConnect tcpHandler eventCode=" + std::to_string(code));
    if (attempt != openAttempt_) {
        yr::log("ConnectionService: result of closed attempt " + std::to_string(attempt) +
                " dropped");
        return;
    }
    stopTimeoutSchedule();
    if (code == 0) {
        if (state_ != ConnectState::Connecting) return;
        state_ = ConnectState::Connected;
        connectedAtMs_ = yr::Director::getInstance().nowMillis();
        tell(ConnectState::Connected);
        return;
    }
    if (state_ != ConnectState::Connecting && state_ != ConnectState::Connected) return;
    openAttempt_ = 0;  // a failed or dropped attempt says nothing more
    state_ = ConnectState::Disconnect;
    tell(ConnectState::Disconnect);
}

bool ConnectionService::reConnect() {
    if (ip_.empty() || port_ == 0) return false;
    return connect(yr::Value(ip_), yr::Value(port_));
}

void ConnectionService::disConnect() {
    if (state_ != ConnectState::Connected && state_ != ConnectState::Connecting) return;
    slientDisConnect();
    tell(ConnectState::Disconnect);
}

void ConnectionService::slientDisConnect() {
    endConnectSchedule();
    stopTimeoutSchedule();
    endPackageSchedule();
    endReplyWatch();
    openAttempt_ = 0;
    if (native_.disconnect) native_.disconnect();
    state_ = ConnectState::Disconnect;
}

void ConnectionService::startTimeoutSchedule() {
    if (timeoutSchId_ != yr::kNoTimer) return;
    timeoutSchId_ = sched().scheduleOnce(
        [this] {
            timeoutSchId_ = yr::kNoTimer;
            slientDisConnect();
            tell(ConnectState::Timeout);
        },
        kTimeoutSeconds);
}

void ConnectionService::stopTimeoutSchedule() {
    if (timeoutSchId_ == yr::kNoTimer) return;
    sched().unschedule(timeoutSchId_);
    timeoutSchId_ = yr::kNoTimer;
}

void ConnectionService::endConnectSchedule() {
    if (connectSchId_ == yr::kNoTimer) return;
    sched().unschedule(connectSchId_);
    connectSchId_ = yr::kNoTimer;
}

void ConnectionService::startPackageSchedule() {
    if (timeTickId_ != yr::kNoTimer) return;
    timeTickId_ = sched().schedule([this](float) { packageTick(); }, 1.0f);
}

void ConnectionService::endPackageSchedule() {
    if (timeTickId_ == yr::kNoTimer) return;
    sched().unschedule(timeTickId_);
    timeTickId_ = yr::kNoTimer;
}

void ConnectionService::startReplyWatch(float seconds, std::function<void()> onSilent) {
    endReplyWatch();
    const int64_t from = yr::Director::getInstance().nowMillis();
    replyWatchId_ = sched().scheduleOnce(
        [this, from, onSilent = std::move(onSilent)] {
            replyWatchId_ = yr::kNoTimer;
            int64_t last = native_.prevPackTime ? native_.prevPackTime() : 0;
            if (last > from) return;
            yr::log("ConnectionService: no reply from the game server, closing");
            slientDisConnect();
            if (onSilent) onSilent();
        },
        seconds);
}

void ConnectionService::endReplyWatch() {
    if (replyWatchId_ == yr::kNoTimer) return;
    sched().unschedule(replyWatchId_);
    replyWatchId_ = yr::kNoTimer;
}

void ConnectionService::packageTick() {
    const int64_t now = yr::Director::getInstance().nowMillis();
    int64_t last = native_.prevPackTime ? native_.prevPackTime() : 0;
    if (state_ == ConnectState::Connected) last = std::max(last, connectedAtMs_);
    if (now - last >= kPacketSilenceMillis) disConnect();
}
