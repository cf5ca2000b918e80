// Connection events of the login manager: the login-scene handling, the reconnect window during
// play and the disconnect message.
#include <cinttypes>
#include <cstdio>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "src/LoginGameDef.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/scene/SceneManager.h"
#include "src/utils/TextFormat.h"

namespace {
using yr::Value;
// The current LoginUi is asked for at each use and not kept, so a box or tip goes to whichever one
// is current at that moment.
LoginUi& ui() { return LoginUi::current(); }
MainGameCalls& game() { return MainGameCalls::current(); }
// Texts for play come through MainGameCalls, while the login-scene texts are read from
// Config::LoginWords.
std::string mainGameWord(int id) {
    return game().word(id);
}
// An event fired while no GlobalEventSystem exists is dropped without an error.
void fire(const char* name, const yr::ValueList& args = {}) {
    if (GlobalEventSystem) GlobalEventSystem->Fire(std::string(name), args);
}
}  // namespace

// The scene at the moment of the event picks the path, so the same Timeout code opens a retry box
// in the login scene but counts as a lost connection during play. A code that is no number is
// ignored.
void LoginManager::tcpEventHandler(const Value& code) {
    if (!code.isNumber()) return;
    int c = static_cast<int>(code.asInt());
    if (SceneManager::isInLoginScene()) handleLoginSceneNetworkEvent(c);
    else handleGameSceneNetworkEvent(c);
}

void LoginManager::handleLoginSceneNetworkEvent(int code) {
    if (code == ConnectState::Connected) {
        handleServerConnected();
        if (auto s = servers().getSelectServer())
            servers().saveLastTimeServer(s->getServerIp(), s->getServerPort(), s->getServerId());
    } else if (code == ConnectState::Timeout) {
        ui().msgBox(std::string(Config::LoginWords[350]),
                    {{std::string(Config::LoginWords[10045]), 1}, {std::string(Config::LoginWords[10043]), 0}},
                    [this](int id) {
                        // Button id 0 retries and id 1 does nothing more. The server is looked up
                        // at the click, so the retry uses the selection of that moment.
                        if (id != 0) return;
                        if (auto s = servers().getSelectServer())
                            connectServer(s->getServerIp(), s->getServerPort(), s->getServerId());
                    });
    } else {
        ui().hideLoadingHUD();
        handleLoginDisconnect();
    }
}

void LoginManager::handleLoginDisconnect() {
    connectionService->slientDisConnect();
    game().call(MainGameOp::haltWorld);
    if (ui().isShowing("AllServerView")) {
        ui().tip(std::string(Config::LoginWords[348]));
    } else {
        // The message is built from g_lastErrorInfo here, so this must come before the record is
        // emptied below.
        ui().msgBox(constructDisconectMsg(), {{std::string(Config::LoginWords[10043]), 0}},
                    [this](int) { clearAndReturnLogin(); });
    }
    // A time of 0 fails the e.time > 0 test in constructDisconectMsg, so a later disconnect
    // without a new result shows no stale code line.
    g_lastErrorInfo = LastErrorInfo{0, "", 0};
}

std::string LoginManager::constructDisconectMsg() const {
    std::string msg(Config::LoginWords[330]);
    const auto& e = g_lastErrorInfo;
    // Only a failure code (its unsigned 32-bit form) has a code line; successes are 2^32 and up.
    bool failure = e.id >= 0x80000000LL && e.id <= 0xFFFFFFFFLL;
    // A time of -1 (never written) or 0 (emptied) means there is no result to report. An id of
    // 2147483649 lies in the failure range and prints as "80000001".
    if (e.time > 0 && failure) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%" PRIx64, static_cast<uint64_t>(e.id));
        int64_t ago = services_.nowSeconds() - e.time;
        // The format's %x takes the code as a text already in hexadecimal.
        std::string fmt(Config::LoginWords[1042]);
        auto pos = fmt.find("%x");
        if (pos != std::string::npos) fmt.replace(pos, 2, "%s");
        msg += "\n" + formatText(fmt, {Value("0x"), Value(std::string(hex)), Value(sec2str(Value(static_cast<long long>(ago))))});
    }
    return msg;
}

std::string LoginManager::sec2str(const Value& seconds) {
    int64_t s = seconds.isNumber() ? seconds.asInt() : 0;
    // A clock set back since the result gives a negative age, which is shown as zero.
    if (s < 0) s = 0;
    int64_t days = s / 86400, hours = (s / 3600) % 24, minutes = (s / 60) % 60, secs = s % 60;
    char buf[64];
    // Only the largest unit is shown, and days must be tested first because hours are already
    // reduced modulo 24: 90000 seconds give 1 day and 1 hour, shown as 1 day. 7300 seconds give 2
    // hours, 125 give "02:05" and 45 give "45" with the seconds word.
    if (days > 0) return std::to_string(days) + mainGameWord(13007);
    if (hours > 0) return std::to_string(hours) + mainGameWord(13640);
    if (minutes > 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(secs));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(secs));
    return buf + mainGameWord(13642);
}

void LoginManager::handleGameSceneNetworkEvent(int code) {
    if (code == ConnectState::Connected) {
        handleServerConnected();
        return;
    }
    // Only the first lost connection opens the window and halts the hero. Further failures while
    // the timer runs just try again, so they neither extend the window nor overwrite isHanduping.
    if (reconnectSchId == yr::kNoTimer) {
        startReconnectSchedule(Value(MaxReconnectTime));
        fire(GameEvent::EventReconnect, {Value(true), Value(MaxReconnectTime)});
        connectMode = ConnectMode::Reconnect;
        // Without an answer, or with an empty one, isHanduping keeps its earlier value.
        if (auto wasOn = game().call(MainGameOp::haltHeroForReconnect); wasOn && !wasOn->empty())
            isHanduping = (*wasOn)[0].truthy();
    }
    connectionService->reConnect();
}

// A length that is no number, zero or negative starts nothing, and a running window is never
// restarted.
void LoginManager::startReconnectSchedule(const Value& seconds) {
    if (!seconds.isNumber() || seconds.asReal() <= 0 || reconnectSchId != yr::kNoTimer) return;
    reconnectSchId = yr::Director::getInstance().scheduler().scheduleOnce(
        [this] {
            // With the id cleared first, endReconnectSchedule below returns at once and does not
            // unschedule a timer that has already fired.
            reconnectSchId = yr::kNoTimer;  // the one-shot has fired
            connectionService->slientDisConnect();
            endReconnectSchedule();
            handleGameDisconnect();
        },
        static_cast<float>(seconds.asReal()));
}

void LoginManager::endReconnectSchedule() {
    if (reconnectSchId == yr::kNoTimer) return;
    yr::Director::getInstance().scheduler().unschedule(reconnectSchId);
    // The cleared id lets the next lost connection open a new window.
    reconnectSchId = yr::kNoTimer;
}

void LoginManager::handleGameDisconnect() {
    yr::log("reconnect window ran out: the exit box is shown");
    // The box callback holds its own copy of exitApp, so it needs nothing from this manager when
    // the button is pressed.
    auto exitApp = services_.exitApp;
    ui().msgBox(mainGameWord(353), {{mainGameWord(344), 0}}, [exitApp](int) {
        if (exitApp) exitApp(0);
    });
}

// This also serves an entry with no reconnect before it: endReconnectSchedule then finds no timer
// and returns. After a reconnect it stops the window, which would otherwise still run out and show
// the exit box.
void LoginManager::onHeroEnterGame() {
    deleteLoginRes();
    fire(GameEvent::EventReconnect, {Value(false)});
    endReconnectSchedule();
    connectionService->startPackageSchedule();
}
