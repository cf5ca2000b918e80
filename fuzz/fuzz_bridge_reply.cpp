// The bridge authentication reply, routed by its tag as the HTTP tool hands it on: status and
// body go to the login manager, which reads the code, the grant fields or the refusal message
// and, on success, connects to the game server. Input: byte 0 picks the status (200 or other),
// the rest is the body. Checks: no crash; a refused reply never keeps a grant.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzworld;
    World& w = World::get();
    if (size == 0) return 0;
    int status = (data[0] & 1) ? 200 : 500 + data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    LoginManager& lm = w.login();
    lm.gameServerAuthData.clear();
    lm.isRetryBridge = (data[0] & 2) != 0;
    w.reply(status, eHttpReqTag::BridgeAuthTag, body);
    if (status != 200 || body.empty()) check(lm.gameServerAuthData.empty());
    lm.getConnectionService()->slientDisConnect();
    return 0;
}
