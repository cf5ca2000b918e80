#pragma once
// Runs login-devserver as a child process and talks to it plainly (blocking HTTP through curl,
// a blocking TCP socket with the game framing), for end-to-end tests.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/native/BinaryStream.h"
#include "platform/native/FrameSplitter.h"

namespace e2e {

inline std::string devserverPath() { return std::string(LOGIN_BINARY_DIR) + "/tools/login-devserver"; }

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the devserver to its end (for flags that make it stop at once).
inline RunResult runDevserver(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        std::vector<char*> argv;
        std::string path = devserverPath();
        argv.push_back(path.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    RunResult r;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The flags of a devserver for a client kept in one folder: its config `dir`/c.json, data folder
// `dir`/data (packages checked with the public key file `packageKey`), role store
// `dir`/roles.json, and the files served from `files`.
inline std::vector<std::string> clientFolderArgs(const std::string& dir,
                                                 const std::string& packageKey,
                                                 const std::string& files) {
    return {"--client-config", dir + "/c.json",
            "--client-data-dir", dir + "/data",
            "--state", dir + "/roles.json",
            "--client-package-key", packageKey,
            "--files", files};
}

// A devserver running for the test's lifetime on free ports.
class DevServerProcess {
public:
    explicit DevServerProcess(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--http-port", "0", "--tcp-port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test that died
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> argv;
            std::string path = devserverPath();
            argv.push_back(path.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line names the ports; wait for it (the child exits on a bad start).
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 15000) > 0) {
            char c[256];
            ssize_t n = ::read(out[0], c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<size_t>(n));
        }
        ::close(out[0]);
        if (std::sscanf(line.c_str(), "login-devserver: http=%d tcp=%d", &httpPort_, &tcpPort_) != 2) {
            stop();
            throw std::runtime_error("devserver did not start: " + line);
        }
    }
    ~DevServerProcess() { stop(); }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // SIGUSR1 drops the game connections, SIGUSR2 takes the game port down or back up.
    void signal(int sig) const {
        if (pid_ > 0) ::kill(pid_, sig);
    }
    int httpPort() const { return httpPort_; }
    int tcpPort() const { return tcpPort_; }
    std::string url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(httpPort_) + pathAndQuery;
    }

private:
    pid_t pid_ = -1;
    int httpPort_ = 0, tcpPort_ = 0;
};

struct HttpReply {
    long status = 0;
    std::string body;
};

// A blocking request; POST sends an empty body, as the client does.
inline HttpReply http(const std::string& url, bool post = false) {
    HttpReply r;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 15L);
    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION,
                     +[](char* p, size_t s, size_t n, void* u) -> size_t {
                         static_cast<std::string*>(u)->append(p, s * n);
                         return s * n;
                     });
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);
    return r;
}

// A blocking game-server connection with a 10 s read limit.
class GameClient {
public:
    explicit GameClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error("connect failed");
    }
    ~GameClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    void send(const BinaryWriter& w) {
        auto bytes = w.frame();
        sendRaw(bytes);
    }
    void sendRaw(const std::vector<uint8_t>& bytes) {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // The next message; nothing when the server closed the connection (or 10 s passed).
    std::optional<iBinaryReader> receive() {
        while (queue_.empty()) {
            uint8_t buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return std::nullopt;
            splitter_.feed(buf, static_cast<size_t>(n), [&](uint16_t id, const uint8_t* b, size_t s) {
                queue_.emplace_back(id, std::vector<uint8_t>(b, b + s));
            });
        }
        iBinaryReader r = std::move(queue_.front());
        queue_.pop_front();
        return r;
    }
    // One request, one reply.
    std::optional<iBinaryReader> call(const BinaryWriter& w) {
        send(w);
        return receive();
    }

private:
    int fd_ = -1;
    FrameSplitter splitter_;
    std::deque<iBinaryReader> queue_;
};

}  // namespace e2e
