#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Scheduler.h"
#include "platform/engine/Value.h"

// States of the game-server connection and the codes told to its listener. Timeout is only
// ever a code: after a timeout the state is Disconnect.
struct ConnectState {
    enum : int { Idle = 0, Connecting = 1, Connected = 2, Disconnect = 3, Timeout = 4 };
};

// The one TCP connection to the game server: a deferred connect 0.1 s after each request, a
// connect timeout of 10 s and, during play, a packet watchdog that closes a connection silent
// for 15000 ms. Every native connect is an attempt of its own; a result of an attempt that was
// closed (timeout, silent disconnect, a new connect) is dropped, so it can neither make the
// state Connected nor cancel a reconnect under way.
class ConnectionService {
  public:
    static constexpr float kConnectDelaySeconds = 0.1f;
    static constexpr float kTimeoutSeconds = 10.0f;
    static constexpr int64_t kPacketSilenceMillis = 15000;

    // The native TCP service. The default constructor wires YRGameSimulator.
    struct Native {
        std::function<void()> enable;
        // Starts a connect; fn(code) later: 0 connected, non-zero failed or dropped.
        std::function<void(const std::string& ip, int port, std::function<void(int)> fn)> connect;
        std::function<void()> disconnect;
        // Time of the last received packet, ms of the engine's clock.
        std::function<int64_t()> prevPackTime;
    };

    ConnectionService();
    explicit ConnectionService(Native native);
    ~ConnectionService();
    ConnectionService(const ConnectionService&) = delete;
    ConnectionService& operator=(const ConnectionService&) = delete;

    void setCallback(std::function<void(int code)> fn) { callback_ = std::move(fn); }
    int getState() const { return state_; }
    // Tells the listener the code when it is a number.
    void notifyNetworkEvent(const yr::Value& code);

    // Begins a connection; false when refused: a connect under way or up, a missing address,
    // an address that is not a non-empty text or a port that is not 1-65535 (logged).
    bool connect(const yr::Value& ip, const yr::Value& port);
    // Connects again to the address of the last native connect, when there was one.
    bool reConnect();
    // Closes the connection and tells Disconnect, only while Connecting or Connected.
    void disConnect();
    // Closes the connection in any state, stops every timer, tells nothing.
    void slientDisConnect();

    void startPackageSchedule();
    void endPackageSchedule();
    // Waits `seconds` for a packet received after now. When none came, the connection is closed
    // silently and onSilent runs. Any disconnect ends the wait.
    void startReplyWatch(float seconds, std::function<void()> onSilent);
    void endReplyWatch();

    // The address of the last native connect ("" and 0 before one).
    const std::string& getIp() const { return ip_; }
    int getPort() const { return port_; }

  private:
    void doConnect(const std::string& ip, int port);
    void onNativeResult(uint64_t attempt, int code);
    void startTimeoutSchedule();
    void stopTimeoutSchedule();
    void endConnectSchedule();
    void tell(int code);
    void packageTick();

    Native native_;
    int state_ = ConnectState::Idle;
    yr::TimerId connectSchId_ = yr::kNoTimer;
    yr::TimerId timeoutSchId_ = yr::kNoTimer;
    yr::TimerId timeTickId_ = yr::kNoTimer;
    yr::TimerId replyWatchId_ = yr::kNoTimer;
    std::function<void(int)> callback_;
    std::string ip_;
    int port_ = 0;
    uint64_t attempts_ = 0;     // native connects made so far
    uint64_t openAttempt_ = 0;  // the attempt whose results count, 0 for none
    int64_t connectedAtMs_ = 0;
    std::shared_ptr<ConnectionService*> self_;  // native callbacks reach us only while we live
};
