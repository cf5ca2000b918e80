/*
 * A small poll loop on a worker thread moves bytes both ways between a socket and the rest of the
 * program. Other threads append to out_ under outMu_ or set stop_, then write to an eventfd so
 * that a blocked poll returns. The worker runs connectSocket() and then serve(), which swaps out_
 * into a private buffer, writes it as the socket allows, and turns received bytes into Messages
 * events. A connection that opens yields Connected first, and a later loss yields Dropped as its
 * last event. start() comes before any of this, and join() must finish before the object's members
 * go away.
 */
#include "platform/native/TcpConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/native/FrameSplitter.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr int kReadsPerWake = 16;  // then give writes and stop requests a turn

// Waits for fd to become writable (connect done) or for the wake fd; false on stop.
bool waitWritable(int fd, int wakeFd, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (p[1].revents) return false;
        if (p[0].revents) return true;
    }
    return false;
}

}  // namespace

TcpConnection::TcpConnection(std::string host, uint16_t port, Report report)
    : host_(std::move(host)), port_(port), report_(std::move(report)) {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

// The worker polls wakeFd_ and uses the other members, so the descriptor may be closed only after
// join() has returned.
TcpConnection::~TcpConnection() {
    requestStop();
    join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TcpConnection::start() {
    thread_ = std::thread([this] {
        run();
        // Set after run() returns, so once finished() is true the last report call is over. The
        // thread still has to be joined.
        finished_.store(true);
    });
}

void TcpConnection::join() {
    if (thread_.joinable()) thread_.join();
}

void TcpConnection::wake() {
    uint64_t one = 1;
    // The eventfd adds up writes until it is read, so several wakes before the worker runs become
    // one. A write refused because the counter is full loses nothing, since the descriptor is
    // readable already.
    if (wakeFd_ >= 0) (void)!::write(wakeFd_, &one, sizeof one);
}

void TcpConnection::send(std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(outMu_);
        // An empty queue takes over the caller's buffer without copying; otherwise the bytes go
        // behind those already waiting, which keeps calls in order.
        if (out_.empty())
            out_ = std::move(bytes);
        else
            out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    wake();
}

void TcpConnection::requestStop() {
    // The flag must be set before the wake, or the worker could wake, see no stop and go back to
    // sleep.
    stop_.store(true);
    wake();
}

int TcpConnection::connectSocket() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* res = nullptr;
    std::string port = std::to_string(port_);
    int rc = ::getaddrinfo(host_.c_str(), port.c_str(), &hints, &res);
    if (rc != 0) {
        yr::log("TcpConnection: cannot resolve " + host_ + ": " + gai_strerror(rc));
        return -1;
    }
    int fd = -1;
    int lastErr = 0;
    // Tries the resolved addresses in order and keeps the first that connects. Each failed attempt
    // closes its socket and puts fd back to -1, so running out of addresses returns -1.
    for (addrinfo* a = res; a && !stop_.load(); a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) < 0) {
            err = errno;
            if (err == EINPROGRESS) {
                err = waitWritable(fd, wakeFd_, stop_) ? 0 : ECANCELED;
                // Writable only means that the attempt has ended; SO_ERROR holds the outcome. A
                // refused connection is writable too, but gives ECONNREFUSED here and the loop
                // moves on to the next address.
                socklen_t len = sizeof err;
                if (err == 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
            }
        }
        if (err == 0) break;
        lastErr = err;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(res);
    if (fd < 0 && !stop_.load())
        yr::log("TcpConnection: cannot connect to " + host_ + ":" + port + ": " +
                std::strerror(lastErr));
    return fd;
}

void TcpConnection::run() {
    int fd = connectSocket();
    if (fd < 0) {
        if (!stop_.load()) report_({Event::Failed, kConnectFailed, {}});
        return;
    }
    // Turns off Nagle's algorithm, so a small frame is sent at once and does not wait for earlier
    // data to be acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (stop_.load()) {
        ::close(fd);
        return;
    }
    report_({Event::Connected, 0, {}});
    serve(fd);
    ::close(fd);
}

void TcpConnection::serve(int fd) {
    FrameSplitter splitter;
    std::vector<uint8_t> buf(kReadChunk);
    std::vector<uint8_t> pending;  // taken from out_, being written
    size_t pendingOff = 0;
    auto stopping = [&] { return stop_.load(); };

    while (!stopping()) {
        // New bytes are taken only when the previous batch is fully written. If send() accepts 60
        // of 100 bytes, pendingOff is 60 and out_ stays untouched until the other 40 are gone. The
        // swap keeps the lock short, and clear() drops the batch already sent.
        if (pendingOff == pending.size()) {
            std::lock_guard<std::mutex> lock(outMu_);
            pending.swap(out_);
            out_.clear();
            pendingOff = 0;
        }
        // POLLOUT is requested only while bytes are left to write. An idle socket is nearly always
        // writable, so asking for it each time would make the loop spin.
        pollfd p[2] = {{fd, short(POLLIN | (pendingOff < pending.size() ? POLLOUT : 0)), 0},
                       {wakeFd_, POLLIN, 0}};
        int r = ::poll(p, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // One read resets the eventfd to zero. It happens before out_ is looked at again at the
        // top of the loop, so bytes queued after this read raise a new wake and are not
        // overlooked.
        if (p[1].revents & POLLIN) {
            uint64_t v;
            (void)!::read(wakeFd_, &v, sizeof v);
        }
        if (stopping()) break;

        if (p[0].revents & POLLOUT) {
            // MSG_NOSIGNAL turns a write to a closed link into an EPIPE error, where the default
            // would be a SIGPIPE that can end the process.
            ssize_t w = ::send(fd, pending.data() + pendingOff, pending.size() - pendingOff,
                               MSG_NOSIGNAL);
            if (w > 0) pendingOff += size_t(w);
            else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                report_({Event::Dropped, kClosed, {}});
                return;
            }
        }
        // Hang-ups and errors also go on to recv(), which first hands over data still buffered and
        // then returns the end or the error.
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;

        Event batch{Event::Messages, 0, {}};
        int dropCode = 0;
        for (int i = 0; i < kReadsPerWake && !dropCode; ++i) {
            ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                // Closed or broken; bytes of an unfinished frame are lost with the link.
                if (splitter.hasPartial())
                    yr::log("TcpConnection: connection closed inside a message");
                dropCode = kClosed;
                break;
            }
            auto st = splitter.feed(buf.data(), size_t(n),
                                    [&](uint16_t id, const uint8_t* body, size_t size) {
                                        batch.messages.push_back({id, {body, body + size}});
                                    });
            if (st == FrameSplitter::Status::ProtocolError) {
                yr::log("TcpConnection: bad frame length from " + host_ + ", closing");
                dropCode = kProtocolError;
            }
            // A short read suggests the socket is drained. If more has arrived meanwhile, poll
            // reports it again, so stopping here loses nothing.
            if (size_t(n) < buf.size()) break;
        }
        if (stopping()) break;
        // Messages completed before the link ended go out ahead of the Dropped event, so the
        // receiver sees them in stream order.
        if (!batch.messages.empty()) report_(std::move(batch));
        if (dropCode) {
            if (!stopping()) report_({Event::Dropped, dropCode, {}});
            return;
        }
    }
    // Stopped by the client: one last try to hand over what is queued, then close.
    if (pendingOff < pending.size())
        (void)!::send(fd, pending.data() + pendingOff, pending.size() - pendingOff, MSG_NOSIGNAL);
    std::lock_guard<std::mutex> lock(outMu_);
    if (!out_.empty()) (void)!::send(fd, out_.data(), out_.size(), MSG_NOSIGNAL);
}
