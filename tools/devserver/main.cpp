// login-devserver: a loopback stand-in for the services the login client meets.
#include <signal.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "DevFaults.h"
#include "DevHttp.h"
#include "DevOptions.h"
#include "DevState.h"
#include "GameServer.h"
#include "platform/native/FileWorker.h"

namespace {

// A client build configuration that points at this server's ports.
std::string clientConfig(const devserver::DevState& s) {
    const auto& o = s.options;
    std::string base = "http://127.0.0.1:" + std::to_string(s.httpPort);
    std::string refused = "http://127.0.0.1:" + std::to_string(s.refusingPort);
    // A target named in o.refuse gets the refusing port's base. With only bridge refused,
    // bridgeUrl points at refusingPort while loginSettingUrl stays on httpPort.
    auto at = [&](const char* target) { return o.refuse.count(target) ? refused : base; };
    bool sdk = o.clientPlatform == "android";
    nlohmann::json c = {
        {"platform", o.clientPlatform},
        {"loginSettingUrl", at("loginSetting") + "/loginSetting"},
        {"bridgeUrl", at("bridge") + "/bridge/auth"},
        {"sdkLoginUrl", base + "/sdk/login"},
        {"gameKey", o.gameKey},
        {"appKey", o.gameKey + (sdk ? "-android" : "-desktop")},
        {"qdCode1", 1001},
        {"qdCode2", 1},
        {"qdKey", "dev"},
        {"suffix", sdk ? "apk" : "zip"},
        {"stringConfig",
         {{"jitOff", "true"}, {"isSdkLogin", sdk ? "true" : "false"}, {"isLog", "1"}}},
        {"accountSign", o.clientAccountSign.empty() ? o.accountSign : o.clientAccountSign},
        // The channel build of the served version: its lowest part is the list's sdkVersion (1).
        {"clientVersion", "1.0.0.1"},
    };
    // Optional keys are left out when unset rather than written as empty strings.
    if (!o.clientDataDir.empty()) c["dataDir"] = o.clientDataDir;
    if (!o.clientPackageKey.empty()) c["packagePublicKey"] = o.clientPackageKey;
    return c.dump(2) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = devserver::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // parseOptions gives either the options or a string. The string "help" is a request, printed
    // to stdout with exit 0; other strings are error lines.
    if (auto* err = std::get_if<std::string>(&parsed)) {
        if (*err == "help") {
            std::fputs(devserver::helpText().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }
    devserver::DevState state(std::get<devserver::Options>(parsed));
    // The state file is loaded before a port is bound, so a damaged one ends the run with nothing
    // to undo.
    if (auto err = state.roles.open(state.options.statePath)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }

    // Signals are taken by sigwait below, never by the service threads.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGUSR1);
    sigaddset(&sigs, SIGUSR2);
    // The mask has to be set before a thread starts, because new threads inherit it. Otherwise a
    // SIGTERM could land on a service thread and end the process by its default action, without
    // the stop and join below.
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);

    devserver::DevHttp http(state);
    devserver::GameServer game(state);
    std::string error;
    // A negative port marks a failed bind, and error holds the reason.
    state.httpPort = http.bind(state.options.httpPort, error);
    if (state.httpPort >= 0) state.tcpPort = game.bind(state.options.tcpPort, error);
    if (state.tcpPort >= 0 && !state.options.refuse.empty())
        state.refusingPort = devserver::refusingPort(error);
    if (state.httpPort < 0 || state.tcpPort < 0 ||
        (!state.options.refuse.empty() && state.refusingPort < 0)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Written after the binds, since clientConfig reads the ports from state, and before the
    // threads start, since returning with a joinable std::thread would terminate the process.
    if (!state.options.clientConfigPath.empty()) {
        std::string werr = yr::writeFileAtomic(state.options.clientConfigPath, clientConfig(state));
        if (!werr.empty()) {
            std::fprintf(stderr, "login-devserver: cannot write the client config: %s\n",
                         werr.c_str());
            return 1;
        }
    }
    std::thread httpThread([&] { http.serve(); });
    std::thread gameThread([&] { game.serve(); });
    std::printf("login-devserver: http=%d tcp=%d\n", state.httpPort, state.tcpPort);
    // Stdout is fully buffered on a pipe, so without the flush a script waiting for the ports
    // would not see them.
    std::fflush(stdout);

    // SIGUSR1 drops the game connections, SIGUSR2 takes the game port down or back up.
    int sig = 0;
    bool down = false;
    // The first SIGUSR2 passes true, the next false. SIGINT or SIGTERM ends the loop.
    while (sigwait(&sigs, &sig) == 0 && (sig == SIGUSR1 || sig == SIGUSR2)) {
        if (sig == SIGUSR1) game.dropAll();
        else game.setDown(down = !down);
    }
    // Both servers are stopped before either join, because join waits for serve() to return.
    http.stop();
    game.stop();
    httpThread.join();
    gameThread.join();
    return 0;
}
