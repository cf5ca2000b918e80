#pragma once
#include <memory>
#include <string>

#include "DevState.h"

namespace httplib {
class Server;
}

namespace devserver {

// The HTTP services on 127.0.0.1: login setting, bridge, notices, statistics, SDK login, files.
class DevHttp {
public:
    explicit DevHttp(DevState& state);
    ~DevHttp();
    // Binds (port 0 = any free port); gives the port, or -1 with an error line in `error`.
    int bind(int port, std::string& error);
    // Serves until stop(); call on a thread of its own.
    void serve();
    void stop();

private:
    void routes();
    void filesRoute();
    DevState& state_;
    std::unique_ptr<httplib::Server> server_;
};

// Query of a raw request target, split at "&" and the first "=" of each pair; values are
// percent-decoded when `decode` (a "+" stays a "+"). The first of repeated keys wins.
std::map<std::string, std::string> parseQuery(const std::string& target, bool decode);

}  // namespace devserver
