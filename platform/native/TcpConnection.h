#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One game-server connection on its own worker thread: resolves and connects, writes the queued
// frames, splits the incoming stream into messages. It touches no client state: everything it
// learns goes to the report function, called on the worker thread.
class TcpConnection {
public:
    struct Message {
        uint16_t id;
        std::vector<uint8_t> body;
    };
    struct Event {
        enum Kind { Connected, Failed, Messages, Dropped } kind;
        int code = 0;                   // Failed / Dropped: the result code for fn
        std::vector<Message> messages;  // Messages: in stream order
    };
    using Report = std::function<void(Event&&)>;

    // Result codes (fn(code) of YRGameSimulator).
    static constexpr int kConnectFailed = 1;
    static constexpr int kClosed = 2;         // the peer closed or the link broke
    static constexpr int kProtocolError = 3;  // bad frame: we closed the connection

    TcpConnection(std::string host, uint16_t port, Report report);
    ~TcpConnection();  // stops and joins
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void start();
    // Queues bytes to send (any thread).
    void send(std::vector<uint8_t> bytes);
    // Asks the worker to close the socket and end; reports nothing more after this.
    void requestStop();
    bool finished() const { return finished_.load(); }
    void join();

private:
    void run();
    int connectSocket();
    void serve(int fd);
    void wake();

    std::string host_;
    uint16_t port_;
    Report report_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::mutex outMu_;
    std::vector<uint8_t> out_;
    std::thread thread_;
};
