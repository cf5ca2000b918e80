// The game server's messages past the framing: a byte stream split into frames and delivered,
// as the connection delivers it, to the login's bound handlers (G2C_Result with every rule, the
// creation and deletion replies among them, the role list, the role login with its property
// block, the role deletion); then the enter-game sequence runs on the manual clock.
// Input: byte 0 picks the scene (bit 0: the login scene, bit 1: reconnecting), the rest is the
// stream. Checks: no crash; the role list never holds more roles than one message can carry;
// the handlers leave no sequence running once its ticks are done.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzWorld.h"
#include "src/actionEvent/LoginActionHandler.h"

namespace {

using fuzzworld::check;
using fuzzworld::World;

struct Handler {
    bool loginScene = true;
    LoginActionHandler handler;
    explicit Handler(World& w) : handler(services(w)) {}
    LoginActionHandler::Services services(World& w) {
        LoginActionHandler::Services s;
        s.loginManager = [&w] { return &w.login(); };
        s.inLoginScene = [this] { return loginScene; };
        s.nowSeconds = [&w] { return w.now; };
        s.setNeedExtend = [](bool) {};
        s.requestStepStatistics = [](int) {};
        s.requestCanGetReward = [] {};
        s.submitUserData = [](const std::string&) {};
        s.switchScene = [](const std::string&) {};
        s.sdkPath = [] { return false; };
        s.logLoginServer = [](const std::string&) {};
        s.setPlayerName = [](const std::string&) {};
        s.loadTexture = [](const std::string&) {};
        s.setSdkPauseHandler = [](std::function<void()>) { return true; };
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = World::get();
    static Handler* h = new Handler(w);  // bound for the run, like the system's own
    if (size == 0) return 0;
    h->loginScene = (data[0] & 1) != 0;
    w.login().connectMode = (data[0] & 2) ? ConnectMode::Reconnect : ConnectMode::Normal;
    w.stream(data + 1, size - 1);
    check(w.login().getLoginHeroList().getLoginHeroList().size() <= 255);
    w.advance(LoginActionHandler::kTickSeconds * (LoginActionHandler::kEnterTick + 1),
              LoginActionHandler::kTickSeconds);
    check(h->handler.onCharacterLoginSchId == yr::kNoTimer);
    w.login().getLoginHeroList().removeLoginHeroList();
    return 0;
}
