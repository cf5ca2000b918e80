// The login system as the fuzz targets drive it: made once per process, on the manual clock,
// with a main game, a UI and a network that only record. Replies enter through the same doors
// the network uses: HTTP replies through the reply dispatcher (by tag), game messages through
// the frame splitter and the notification centre.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/BinaryStream.h"
#include "platform/native/FrameSplitter.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRPriorityNotificationCenter.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/res/ResManager.h"

LoginManager::Services defaultLoginServices();  // the system's own wiring

namespace fuzzworld {

inline void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A main game that answers nothing.
struct SilentGame : MainGameCalls {
    std::optional<yr::ValueList> call(const std::string&, const yr::ValueList&) override {
        return std::nullopt;
    }
};

// The input cut at NUL bytes into at most `most` parts (the last one keeps the rest).
inline std::vector<std::string> parts(const uint8_t* data, size_t size, size_t most) {
    std::vector<std::string> out;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    while (out.size() + 1 < most) {
        size_t nul = in.find('\0');
        if (nul == std::string_view::npos) break;
        out.emplace_back(in.substr(0, nul));
        in.remove_prefix(nul + 1);
    }
    out.emplace_back(in);
    return out;
}

class World {
  public:
    static World& get() {
        static World* w = new World();  // lives for the process (handlers keep pointers in it)
        return *w;
    }

    // One HTTP reply, as the native HTTP tool hands it to the dispatcher.
    void reply(int status, const std::string& tag, const std::string& body) {
        dispatcher_->httpCallback(status, tag, body);
    }

    // A byte stream from the game server: split into frames and each delivered to its bound
    // handlers, as the connection does. False when the stream broke the framing.
    bool stream(const uint8_t* data, size_t size) {
        FrameSplitter splitter;
        auto* center = YRPriorityNotificationCenter::sharedPriorityNotificationCenter();
        auto st = splitter.feed(data, size, [&](uint16_t id, const uint8_t* b, size_t n) {
            iBinaryReader r(id, std::vector<uint8_t>(b, b + n));
            center->postMessage(r);
        });
        return st == FrameSplitter::Status::Ok;
    }

    // Runs the engine's timers for `seconds` of the manual clock.
    void advance(double seconds, double frame = 0.05) {
        yr::Director::getInstance().advance(seconds, frame);
    }

    LoginManager& login() { return *lm_; }
    ServerMgr& servers() { return *servers_; }
    ResManager& res() { return *res_; }
    int64_t now = 1700000000;
    size_t boxes = 0, tips = 0, posts = 0;

  private:
    World() {
        yr::setLogToStderr(false);
        yr::Director::getInstance().setClock(&clock_);
        GlobalEventSystem = std::make_unique<EventSystem>();
        GameEvent::reset();
        HttpHandler::clearRoutes();
        LoginUi ui;
        ui.msgBox = [this](const std::string&, const std::vector<LoginUi::Button>&,
                           std::function<void(int)>) { ++boxes; };
        ui.tip = [this](const std::string&) { ++tips; };
        ui.showLoadingHUD = [](float) {};
        ui.hideLoadingHUD = [] {};
        ui.hideLoadingSence = [] {};
        ui.isShowing = [](const std::string&) { return false; };
        ui.clearSystemTips = [] {};
        LoginUi::set(ui);
        MainGameCalls::set(&game_);
        dispatcher_ = std::make_unique<HttpHandler>(
            [](std::function<void(int, const std::string&, const std::string&)>) {});

        servers_ = std::make_unique<ServerMgr>(ServerMgr::Services{
            [](const std::string&) { return std::string(); },
            [](const std::string&, const std::string&) {}, [] {}, [] { return false; }, [](int) {},
            [](const std::string&) {}, [](bool) {},
            [](const yr::Value&, const yr::Value&, const yr::Value&) {}});

        ResManager::Services rs;
        rs.selectedServer = [] { return std::optional<ResManager::SelectedServer>(); };
        rs.resourceCheckUrl = [] { return std::string("http://res/{resourceVer}/{format}"); };
        rs.httpGet = [this](const std::string&, const std::string&) { ++posts; };
        rs.network = [] { return 1; };
        rs.tip = [this](const std::string&) { ++tips; };
        rs.askBox = [this](const std::string&, std::function<void(int)>) { ++boxes; };
        rs.fire = [](const std::string& e, const yr::ValueList& a) {
            GlobalEventSystem->Fire(e, a);
        };
        rs.heroLevel = [] { return std::optional<int64_t>(); };
        rs.sendMessage = [](int, const std::optional<std::string>&) { return true; };
        rs.resDownloadRewards = [](const std::string&) {
            return std::optional<std::vector<std::pair<std::string, int64_t>>>(
                std::vector<std::pair<std::string, int64_t>>{{"item_gold", 100}, {"item_1", 2}});
        };
        rs.hideLoadingHUD = [] {};
        rs.leaveUpdateScreen = [] {};
        res_ = std::make_unique<ResManager>(rs);

        LoginManager::Services s;
        s.http = [this](const std::string&, int, const std::string&) { ++posts; };
        // The system's own reading of the version block (through the resource side).
        s.paserVersionData = defaultLoginServices().paserVersionData;
        s.isResInitSuccess = [] { return true; };
        s.basePackVersion = [] { return std::string("0.1.6.0"); };
        s.needReadAppResources = [] { return false; };
        s.releaseVdx = [] {};
        s.checkResVersion = [] { return false; };
        s.requestUpdateRes = [](const std::string&, const std::string&) {};
        s.loadScript = [] {};
        s.requestInstallStatistics = [] {};
        s.requestStepStatistics = [](int) {};
        s.requestAppVersionTypeStatistics = [](int) {};
        s.setBagUpdate = [](bool) {};
        s.deleteLoginRes = [] {};
        s.sdkPath = [] { return false; };
        s.platform = [] { return std::string("win32"); };
        s.clientVersion = [] { return std::string("0.2.0.6"); };
        s.network = [] { return 1; };
        s.updateClient = [](const std::string&, const std::string&, bool) {};
        s.exitApp = [](int) {};
        s.nowSeconds = [this] { return now; };
        s.testServerAddress = [] { return std::optional<std::string>(); };
        ConnectionService::Native native{[] {},
                                         [](const std::string&, int, std::function<void(int)>) {},
                                         [] {}, [this] { return clock_.nowMillis(); }};
        lm_ =
            std::make_unique<LoginManager>(s, servers_.get(), native, [this](const BinaryWriter&) {
                ++posts;
                return true;
            });
    }

    yr::ManualClock clock_;
    SilentGame game_;
    std::unique_ptr<HttpHandler> dispatcher_;
    std::unique_ptr<ServerMgr> servers_;
    std::unique_ptr<ResManager> res_;
    std::unique_ptr<LoginManager> lm_;
};

}  // namespace fuzzworld
