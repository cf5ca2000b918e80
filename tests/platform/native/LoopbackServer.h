#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "tests/platform/native/WireBytes.h"

namespace testnet {



// Runs the main-thread queue until pred holds; waits at most about rounds * 50 ms.
inline bool pumpUntil(const std::function<bool()>& pred, int rounds = 200) {
    auto& q = yr::MainThreadQueue::instance();
    for (int i = 0; i < rounds; ++i) {
        q.drain();
        if (pred()) return true;
        q.waitFor(50'000);
    }
    q.drain();
    return pred();
}

// A game-server stand-in on 127.0.0.1 that the test drives by hand, one peer at a time.
class LoopbackServer {
public:
    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackServer() {
        closePeer();
        ::close(listen_);
    }
    int port() const { return port_; }

    // Waits (bounded) for the client to connect.
    bool accept() {
        closePeer();
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 10'000) != 1) return false;
        peer_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        int one = 1;
        ::setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return peer_ >= 0;
    }
    void write(const Bytes& b) {
        size_t off = 0;
        while (off < b.size()) {
            ssize_t n = ::send(peer_, b.data() + off, b.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += size_t(n);
        }
    }
    void closePeer() {
        if (peer_ >= 0) ::close(peer_);
        peer_ = -1;
    }
    // Reads exactly n bytes (bounded wait); fewer when the client closed first.
    Bytes read(size_t n) {
        Bytes out;
        while (out.size() < n) {
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 10'000) != 1) break;
            uint8_t buf[4096];
            ssize_t r = ::recv(peer_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0) break;
            out.insert(out.end(), buf, buf + r);
        }
        return out;
    }
    // True when the client closed its end (bounded wait).
    bool peerClosed() {
        for (;;) {
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 10'000) != 1) return false;
            uint8_t buf[256];
            ssize_t r = ::recv(peer_, buf, sizeof buf, 0);
            if (r <= 0) return true;
        }
    }

private:
    int listen_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

// A port on which nothing listens.
inline int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

}  // namespace testnet
