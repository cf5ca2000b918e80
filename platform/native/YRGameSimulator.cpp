/*
 * Runs one TCP connection at a time for the main thread. Each attempt gets its own generation
 * number, and the events of its worker go through the main-thread queue to onEvent(), which drops
 * those whose number is no longer current. Closing moves the connection to a retired list instead
 * of waiting for its thread, and later closes join the threads that have finished. Refused
 * requests take the same queued path as real failures, so fn hears both in the same way.
 */
#include "platform/native/YRGameSimulator.h"

#include <charconv>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/YRPriorityNotificationCenter.h"

// onEvent() hands the connection's codes to fn unchanged, so the two sets must stay equal.
static_assert(YRGameSimulator::kTcpConnectFailed == TcpConnection::kConnectFailed &&
              YRGameSimulator::kTcpClosed == TcpConnection::kClosed &&
              YRGameSimulator::kTcpProtocolError == TcpConnection::kProtocolError);

namespace {

int64_t engineNowMillis() { return yr::Director::getInstance().nowMillis(); }

// "7001", " 7001 " -> 7001; anything else (empty, signs, junk, out of range) -> -1.
int parsePort(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    int v = -1;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test refuses trailing junk such as "70x1". "99999" passes here and is refused by the
    // range check of the int overload.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return -1;
    return v;
}

}  // namespace

YRGameSimulator* YRGameSimulator::sharedGameSimulator() {
    static YRGameSimulator sim;
    return &sim;
}

YRGameSimulator::YRGameSimulator() {
    // The queue must outlive this object: worker threads post to it until they are joined.
    yr::MainThreadQueue::instance();
}

YRGameSimulator::~YRGameSimulator() { shutdown(); }

void YRGameSimulator::enableTcpCommService() { enabled_ = true; }

bool YRGameSimulator::tcpConnect(const std::string& ip, std::string_view port, TcpResultFn fn) {
    int p = parsePort(port);
    if (p < 0) {
        // A bad port closes the earlier connection too, as any other tcpConnect does.
        closeConnection();
        fn_ = std::move(fn);
        refuse("bad port \"" + std::string(port) + "\"");
        return false;
    }
    return tcpConnect(ip, p, std::move(fn));
}

bool YRGameSimulator::tcpConnect(const std::string& ip, int port, TcpResultFn fn) {
    closeConnection();
    fn_ = std::move(fn);
    if (!enabled_) {
        refuse("the TCP service is not enabled");
        return false;
    }
    if (ip.empty() || port <= 0 || port > 65535) {
        refuse("bad address " + ip + ":" + std::to_string(port));
        return false;
    }
    // Read after closeConnection() has bumped it: if the old connection had 4, this one gets 5 and
    // queued events tagged 4 are dropped.
    uint64_t gen = generation_;
    conn_ = std::make_unique<TcpConnection>(
        ip, uint16_t(port), [this, gen](TcpConnection::Event&& ev) {
            yr::MainThreadQueue::instance().post(
                [this, gen, ev = std::move(ev)]() mutable { onEvent(gen, ev); });
        });
    conn_->start();
    return true;
}

void YRGameSimulator::refuse(const std::string& why) {
    yr::log("YRGameSimulator: tcpConnect refused: " + why);
    uint64_t gen = generation_;
    // Queued so that fn never runs inside tcpConnect. Another connect or disconnect before
    // delivery makes this event stale.
    yr::MainThreadQueue::instance().post([this, gen] {
        TcpConnection::Event ev{TcpConnection::Event::Failed, kTcpConnectFailed, {}};
        onEvent(gen, ev);
    });
}

void YRGameSimulator::tcpDisConnect() {
    closeConnection();
    fn_ = nullptr;
}

void YRGameSimulator::closeConnection() {
    ++generation_;
    connected_ = false;
    if (conn_) {
        conn_->requestStop();
        // The object must outlive its thread, so it is kept here until joined; joining now could
        // block the main thread.
        retired_.push_back(std::move(conn_));
    }
    reapRetired(false);
}

void YRGameSimulator::reapRetired(bool wait) {
    for (auto it = retired_.begin(); it != retired_.end();) {
        // With wait set, join() blocks on unfinished threads too, so each must already have been
        // asked to stop.
        if (wait || (*it)->finished()) {
            (*it)->join();
            it = retired_.erase(it);
        } else {
            ++it;
        }
    }
}

void YRGameSimulator::shutdown() {
    tcpDisConnect();
    reapRetired(true);
}

void YRGameSimulator::onEvent(uint64_t gen, TcpConnection::Event& ev) {
    if (gen != generation_) return;
    using E = TcpConnection::Event;
    switch (ev.kind) {
        case E::Connected: {
            connected_ = true;
            prevPackTime_ = engineNowMillis();
            // Call a copy: fn may connect or disconnect, which replaces fn_ while it runs.
            TcpResultFn fn = fn_;
            if (fn) fn(kTcpConnected);
            break;
        }
        case E::Messages: {
            auto* center = YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
            for (auto& m : ev.messages) {
                if (gen != generation_) break;  // an observer closed or replaced the connection
                prevPackTime_ = engineNowMillis();
                iBinaryReader reader(m.id, std::move(m.body));
                bool overran = false;
                center->postMessage(reader, &overran);
                // If an observer has already replaced the connection, dropping here would close
                // the new one.
                if (overran && gen == generation_) {
                    // The body was shorter than its reader expected: a protocol error.
                    yr::log("YRGameSimulator: message " + std::to_string(m.id) +
                            " ended before its fields, closing the connection");
                    dropConnection(kTcpProtocolError);
                    break;
                }
            }
            break;
        }
        case E::Failed:
        case E::Dropped:
            dropConnection(ev.code);
            break;
    }
}

void YRGameSimulator::dropConnection(int code) {
    // The connection is over: later events of it are stale, fn hears this one code.
    closeConnection();
    // Emptied before the call, so fn may start a new connection whose own fn_ then stays in place.
    TcpResultFn fn = std::move(fn_);
    fn_ = nullptr;
    if (fn) fn(code);
}

BinaryWriter YRGameSimulator::getBinaryWriter(int messageId) {
    // The cast keeps the low 16 bits: 65537 becomes 1.
    return BinaryWriter(static_cast<uint16_t>(messageId));
}

bool YRGameSimulator::send(const BinaryWriter& writer) {
    // conn_ already exists while connecting, so connected_ is needed as well.
    if (!conn_ || !connected_) {
        yr::log("YRGameSimulator: message " + std::to_string(writer.messageId()) +
                " not sent: not connected");
        return false;
    }
    if (writer.failed()) {
        yr::log("YRGameSimulator: message " + std::to_string(writer.messageId()) +
                " not sent: a field could not be written");
        return false;
    }
    conn_->send(writer.frame());
    return true;
}
