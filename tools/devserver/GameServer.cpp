/*
 * Runs the game protocol over loopback TCP: serve() accepts sockets and starts a thread for each,
 * which splits the byte stream into frames, passes them to handleMessage and sends the replies
 * back. A session must authenticate with a grant from DevState before its messages reach the role
 * handlers. bind() has to succeed before serve() runs. mu_ guards the client list and the down
 * flag; other threads only shut sockets down to wake their owner, and the owning connection thread
 * closes them.
 */
#include "GameServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <functional>
#include <map>

#include "DevFaults.h"
#include "platform/native/FrameSplitter.h"
#include "protocol/MessageIds.h"
#include "protocol/PropertyBlock.h"

namespace devserver {

using protocol::ActionEvents;

namespace {

// The frame itself bears the id G2C_Result, so the request id goes into the body to tell the
// client which request the code answers.
BinaryWriter result(uint16_t requestId, int32_t errCode) {
    BinaryWriter w(ActionEvents::G2C_Result);
    w.WriteShort(requestId);
    w.WriteInt(errCode);
    return w;
}

// The role login reply: hero id, block length, property block, new-role flag.
BinaryWriter roleLogin(const Role& role, bool isNew) {
    using protocol::PropertyEntry;
    using S = protocol::SymbolId;
    int64_t now = nowMillis();
    std::vector<PropertyEntry> props = {
        {S::name, role.name},
        {S::level, int64_t(role.level)},
        {S::gender, int64_t(role.gender)},
        {S::professionId, int64_t(role.profession)},
        {S::HP, int64_t(100 + 20 * role.level)},
        {S::maxHP, int64_t(100 + 20 * role.level)},
        {S::MP, int64_t(50 + 10 * role.level)},
        {S::maxMP, int64_t(50 + 10 * role.level)},
        {S::exp, int64_t(0)},
        {S::maxExp, int64_t(1000)},
        {S::positionX, int64_t(32)},
        {S::positionY, int64_t(48)},
        {S::sceneRefId, std::string("S001")},
        {S::unbindedGold, int64_t(0)},
        {S::bindedGold, int64_t(0)},
        {S::unionName, std::string()},
        {S::fightValue, int64_t(10 * role.level)},
        {S::modelId, int64_t(role.profession * 10 + role.gender)},
        {S::birthday, role.createdMs},
        {S::lastLoginTime, now},
    };
    // The block's byte length goes on the wire before the block, so the properties are written
    // once into a scratch writer to measure them and again into the reply.
    BinaryWriter block;
    protocol::writePropertyBlock(block, props);
    BinaryWriter w(ActionEvents::G2C_Charactor_Login);
    w.WriteString(role.id);
    w.WriteShort(static_cast<int64_t>(block.body().size()));
    protocol::writePropertyBlock(w, props);
    w.WriteShort(isNew ? 1 : 0);
    return w;
}

// The count comes first, so an account with no roles gets a count of 0 and nothing after it.
BinaryWriter roleList(const std::vector<Role>& roles) {
    BinaryWriter w(ActionEvents::G2C_Charactor_Get);
    w.WriteChar(static_cast<int64_t>(roles.size()));
    for (auto& r : roles) {
        w.WriteString(r.id);
        w.WriteString(r.name);
        w.WriteShort(r.level);
        w.WriteChar(r.gender);
        w.WriteChar(r.profession);
    }
    return w;
}

using Replies = std::vector<BinaryWriter>;
using Handler = std::function<Replies(DevState&, Session&, iBinaryReader&)>;

Replies userAuth(DevState& state, Session& s, iBinaryReader& r) {
    std::string identityId = r.ReadString();
    std::string userName = r.ReadString();
    int64_t tstamp = r.ReadLLong();
    std::string sign = r.ReadString();
    r.ReadString();  // device id
    r.ReadInt();     // channel codes
    r.ReadInt();
    // The reads follow the wire order, and this one check after the last of them covers a body
    // that ended early at any field.
    if (r.failed()) return {result(ActionEvents::C2G_User_Auth, code::kIllegalData)};
    auto g = state.grantOf(sign);
    // The sign finds the grant, and the other three values must then equal what was stored with
    // it. The lookup leaves the grant in place, so a later connection can present the same sign
    // again.
    if (!g || g->identityId != identityId || g->account != userName || g->tstamp != tstamp)
        return {result(ActionEvents::C2G_User_Auth, code::kSignMismatch)};
    s.authed = true;
    s.account = g->account;
    return {result(ActionEvents::C2G_User_Auth, code::kIdentityVerified)};
}

Replies roleGet(DevState& state, Session& s, iBinaryReader&) {
    // Asking for the roles also creates an account the store has not seen, so its first list is
    // empty rather than an error.
    return {roleList(state.roles.roles(s.account))};
}

Replies roleCreate(DevState& state, Session& s, iBinaryReader& r) {
    int gender = r.ReadChar();
    int profession = r.ReadChar();
    std::string name = r.ReadString();
    if (r.failed()) return {result(ActionEvents::C2G_Charactor_Reg, code::kIllegalData)};
    Role role;
    // The store fills role only when it returns kOk, so the code has to be checked before the
    // reply is built from it.
    int32_t c = state.roles.create(s.account, profession, gender, name, nowMillis(), &role);
    if (c != code::kOk) return {result(ActionEvents::C2G_Charactor_Reg, c)};
    return {roleLogin(role, true)};
}

Replies roleDelete(DevState& state, Session& s, iBinaryReader& r) {
    std::string id = r.ReadString();
    if (r.failed()) return {result(ActionEvents::C2G_Character_Delete, code::kIllegalData)};
    if (state.roles.remove(s.account, id) != code::kOk)
        return {result(ActionEvents::C2G_Character_Delete, code::kRoleNotFound)};
    BinaryWriter w(ActionEvents::G2C_Character_Delete);
    w.WriteString(id);
    return {w};
}

Replies roleEnter(DevState& state, Session& s, iBinaryReader& r) {
    std::string id = r.ReadString();
    r.ReadShort();  // visible width and height
    r.ReadShort();
    if (r.failed()) return {result(ActionEvents::C2G_Charactor_Login, code::kIllegalData)};
    // The search covers only this session's account; the id of another account's role gives
    // kRoleNotFound.
    auto role = state.roles.find(s.account, id);
    if (!role) return {result(ActionEvents::C2G_Charactor_Login, code::kRoleNotFound)};
    return {roleLogin(*role, false)};
}

// The client's device and build information, kept for the tests (/clientInfo/records).
Replies clientInfo(DevState& state, Session& s, iBinaryReader& r) {
    nlohmann::json info = {{"account", s.account}};
    // The loops read in list order, which is the wire order; moving a name within a list would
    // store values under the wrong keys.
    for (const char* field : {"serverId", "appKey"}) info[field] = r.ReadString();
    info["platform"] = r.ReadInt();
    for (const char* field : {"clientVersion", "channelId", "uuid", "carrier", "model", "network"})
        info[field] = r.ReadString();
    info["frameWidth"] = r.ReadShort();
    info["frameHeight"] = r.ReadShort();
    info["openId"] = r.ReadString();
    // Checked before recording, so a message cut short leaves no half-filled record.
    if (r.failed()) return {result(ActionEvents::C2G_CharacterMiscInfo, code::kIllegalData)};
    state.recordClientInfo(std::move(info));
    return {result(ActionEvents::C2G_CharacterMiscInfo, code::kOk)};
}

const std::map<uint16_t, Handler>& handlers() {
    // Built once, on first use, which the language makes thread-safe; afterwards the connection
    // threads only read it.
    static const std::map<uint16_t, Handler> h = {
        {ActionEvents::C2G_User_Auth, userAuth},
        {ActionEvents::C2G_Charactor_Get, roleGet},
        {ActionEvents::C2G_Charactor_Reg, roleCreate},
        {ActionEvents::C2G_Character_Delete, roleDelete},
        {ActionEvents::C2G_Charactor_Login, roleEnter},
        {ActionEvents::C2G_CharacterMiscInfo, clientInfo},
    };
    return h;
}

bool sendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        // send may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Replies handleMessage(DevState& state, Session& session, uint16_t id, iBinaryReader& body) {
    // A forced code comes before the login check and the handler, so it can replace even the
    // authentication reply, and the request then changes no state. The fault count is used up only
    // by requests that have a forced code, and all of those share the one "result" counter.
    auto forced = state.options.resultCodes.find(id);
    if (forced != state.options.resultCodes.end() && state.faultApplies("result"))
        return {result(id, forced->second)};
    if (id != ActionEvents::C2G_User_Auth && !session.authed) return {result(id, code::kIllegalData)};
    auto h = handlers().find(id);
    if (h == handlers().end()) return {result(id, code::kOk)};  // accepted, nothing to say
    return h->second(state, session, body);
}

GameServer::~GameServer() { stop(); }

int GameServer::bind(int port, std::string& error) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets the port be bound again while closed connections still linger in
    // TIME_WAIT, as happens when setDown brings the server back.
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "login-devserver: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                std::strerror(errno);
        return -1;
    }
    // With port 0 the kernel chooses, so the number is taken from getsockname and not from the
    // argument. waitWhileDown binds this stored port again.
    port_ = ntohs(addr.sin_port);
    return port_;
}

void GameServer::serve() {
    while (!stopping_) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // These two errors concern a single accept attempt and leave the listener usable;
            // other errors go to waitWhileDown, which decides whether serving goes on.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (waitWhileDown()) continue;
            break;  // the listening socket was shut down
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> lock(mu_);
        // Tested again under the lock because stop() sets the flag under the same lock. A socket
        // accepted at that moment is either in clients_ for stop() to shut down or closed here,
        // and no thread is added once stop() begins joining.
        if (stopping_) {
            ::close(fd);
            break;
        }
        clients_.push_back(fd);
        threads_.emplace_back([this, fd] { runConnection(fd); });
    }
}

void GameServer::runConnection(int fd) {
    const Options& o = state_.options;
    Session session;
    FrameSplitter splitter;
    int answered = 0;
    // Dropping and silence count connections under --fault-times.
    const bool drops = o.dropAfter >= 0 && state_.faultApplies("drop");
    // With dropAfter 0 the connection closes before anything is read.
    bool open = !drops || o.dropAfter != 0;
    // A silent server reads and never answers.
    bool silent = o.silentGame && state_.faultApplies("game");
    std::vector<uint8_t> buf(64 * 1024);
    // Once authenticated, a frame no message names every 5 s keeps the client's packet watchdog
    // satisfied in play (id 2099, empty body).
    static const std::vector<uint8_t> keepAlive = {0, 0, 0, 2, 0x08, 0x33};
    while (open && !stopping_) {
        pollfd p{fd, POLLIN, 0};
        // The wait starts over whenever client data arrives, so a keep-alive goes out only after
        // five quiet seconds.
        int ready = ::poll(&p, 1, 5000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            if (session.authed && !silent) open = sendAll(fd, keepAlive);
            continue;
        }
        ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        auto status = splitter.feed(
            buf.data(), static_cast<size_t>(n), [&](uint16_t id, const uint8_t* body, size_t size) {
                // One read can hold several frames, and the splitter may go on delivering them
                // after an earlier one closed the connection; those are ignored.
                if (!open || silent) return;
                iBinaryReader reader(id, std::vector<uint8_t>(body, body + size));
                Replies replies = handleMessage(state_, session, id, reader);
                // The delay comes after handling, so a role change is already in the store while
                // the client still waits for its reply.
                if (o.delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
                for (auto& w : replies) {
                    bool close = false;
                    // The order of the && terms matters: faultedFrame sets close while the
                    // argument of sendAll is built, and !close is read afterwards. The faulted
                    // frame therefore goes out before the connection ends.
                    open = open && sendAll(fd, faultedFrame(o, id, w.frame(), close)) && !close;
                }
                // Counts messages, not reply frames. With dropAfter 2, the second message still
                // gets its replies, and then the loop ends.
                ++answered;
                if (drops && answered >= o.dropAfter) open = false;
            });
        if (status == FrameSplitter::Status::ProtocolError) break;
    }
    // Removal and close happen under one lock, so dropAll, setDown and stop cannot shut down a
    // descriptor number that the kernel has already given to another socket.
    std::lock_guard<std::mutex> lock(mu_);
    auto it = std::find(clients_.begin(), clients_.end(), fd);
    if (it != clients_.end()) {
        clients_.erase(it);
        ::close(fd);
    }
}

void GameServer::dropAll() {
    std::lock_guard<std::mutex> lock(mu_);
    // Shutting down wakes the poll of the owning thread, which then takes the socket off the list
    // and closes it. Closing it here would free the number while that thread still uses it.
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
}

void GameServer::setDown(bool down) {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_ || down == down_) return;
    down_ = down;
    if (down) {
        ::shutdown(listenFd_, SHUT_RDWR);
        for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
    }
    // A serve() thread blocked in waitWhileDown wakes here and does the listening again itself.
    up_.notify_all();
}

// After the listener failed: while the port is down, waits; back up, listens again on the same
// port. False when the server stops (or cannot listen again).
bool GameServer::waitWhileDown() {
    std::unique_lock<std::mutex> lock(mu_);
    // The port was not taken down on purpose, so the accept error is final and serve() ends.
    if (!down_) return false;
    up_.wait(lock, [this] { return !down_ || stopping_; });
    if (stopping_) return false;
    ::close(listenFd_);
    listenFd_ = -1;
    lock.unlock();
    std::string error;
    if (bind(port_, error) < 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

void GameServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        // The exchange lets only the first call do the work, so the destructor may follow an
        // explicit stop().
        if (stopping_.exchange(true)) return;
        up_.notify_all();
        if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
        for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
    }
    // The lock is released before joining because each connection thread takes mu_ on its way out;
    // holding it would deadlock. For the same reason stop() must not be called from a connection
    // thread, which would join itself.
    for (auto& t : threads_) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

}  // namespace devserver
