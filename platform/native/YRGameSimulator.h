#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/BinaryStream.h"
#include "platform/native/TcpConnection.h"

class YRGamePresenter;

// The native game service: the TCP connection to the game server (framing in docs/protocol.md)
// and the scene presenter. Every call is made on the main thread; fn and the message observers
// (YRPriorityNotificationCenter) are called on the main thread only, through the main-thread
// queue, never inside the call that caused them.
class YRGameSimulator {
public:
    // fn(code) of tcpConnect: kTcpConnected once connected, then one non-zero code when the
    // connection fails or drops.
    using TcpResultFn = std::function<void(int code)>;
    enum TcpCode {
        kTcpConnected = 0,
        kTcpConnectFailed = 1,  // refused, unreachable, bad address or port
        kTcpClosed = 2,         // the server closed the connection or the link broke
        kTcpProtocolError = 3,  // a bad frame, or a message shorter than its reads: closed
    };

    static YRGameSimulator* sharedGameSimulator();

    // The scene presenter (YRGamePresenter.cpp).
    YRGamePresenter* getGamePresenter();

    // Once, before the first connect; tcpConnect is refused before it.
    void enableTcpCommService();
    bool isTcpCommServiceEnabled() const { return enabled_; }

    // Starts connecting; the outcome comes later through fn. One connection at a time: a
    // connection still open is closed first, silently (its fn hears nothing more). Returns false
    // when the request is refused at once (fn is then told kTcpConnectFailed, later).
    bool tcpConnect(const std::string& ip, int port, TcpResultFn fn);
    bool tcpConnect(const std::string& ip, std::string_view port, TcpResultFn fn);
    bool tcpConnect(const std::string& ip, const char* port, TcpResultFn fn) {
        return tcpConnect(ip, std::string_view(port ? port : ""), std::move(fn));
    }
    // Closes the connection. fn is not called by this call nor ever after for this connection,
    // and messages still queued from it are not delivered.
    void tcpDisConnect();
    bool isConnected() const { return connected_; }

    // When the last packet arrived (or the connection was made), in ms of the engine's clock
    // (Director::nowMillis); 0 before the first connection.
    int64_t getPrevPackTime() const { return prevPackTime_; }

    // A new writer for one outgoing message with that id.
    BinaryWriter getBinaryWriter(int messageId);
    // Sends the writer's message on the connection. False, with a log line, when there is no
    // connection or the writer failed (a text too long, a body over the frame limit).
    bool send(const BinaryWriter& writer);

    // Tests and exit: closes the connection and waits for every worker thread to end.
    void shutdown();

private:
    YRGameSimulator();
    ~YRGameSimulator();
    void closeConnection();
    void reapRetired(bool wait);
    void onEvent(uint64_t generation, TcpConnection::Event& ev);
    void refuse(const std::string& why);
    void dropConnection(int code);

    bool enabled_ = false;
    bool connected_ = false;
    int64_t prevPackTime_ = 0;
    uint64_t generation_ = 0;  // bumped by every connect and disconnect; stale events are dropped
    TcpResultFn fn_;
    std::unique_ptr<TcpConnection> conn_;
    std::vector<std::unique_ptr<TcpConnection>> retired_;  // stopping, joined once finished
};
