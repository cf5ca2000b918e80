#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DevState.h"
#include "platform/native/BinaryStream.h"

namespace devserver {

// One client connection's login state.
struct Session {
    bool authed = false;
    std::string account;
};

// Answers one client message; the replies go out in order. Pure apart from the role store.
std::vector<BinaryWriter> handleMessage(DevState& state, Session& session, uint16_t id,
                                        iBinaryReader& body);

// The game server on 127.0.0.1: one thread per connection, frames as docs/protocol.md.
class GameServer {
public:
    explicit GameServer(DevState& state) : state_(state) {}
    ~GameServer();
    // Binds (port 0 = any free port); gives the port, or -1 with an error line in `error`.
    int bind(int port, std::string& error);
    // Accepts until stop(); call on a thread of its own.
    void serve();
    void stop();
    // Faults in play: close every game connection now; take the port down (connections are
    // refused and the open ones closed) or bring it back on the same port.
    void dropAll();
    void setDown(bool down);

private:
    void runConnection(int fd);
    bool waitWhileDown();

    DevState& state_;
    int listenFd_ = -1;
    int port_ = 0;
    bool down_ = false;
    std::condition_variable up_;
    std::atomic<bool> stopping_{false};
    std::mutex mu_;
    std::vector<int> clients_;
    std::list<std::thread> threads_;
};

}  // namespace devserver
