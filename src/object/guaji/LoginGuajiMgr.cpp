/*
 * Plays through the login screens unattended: doStep() is told which screen is open and schedules
 * the next action after a random delay, from choosing a server to entering with a role or creating
 * one. init() has to run first, since it reads the settings, decides gNeedGuaji and binds the
 * events for a name clash and for entering the game. The latter stops the server login and records
 * the finished slot. All contact with managers and screens goes through the services table, which
 * a caller can replace in the constructor.
 */
#include "src/object/guaji/LoginGuajiMgr.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRLoginManager.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/UIManager.h"
#include "src/ui/login/CreateNewRoleView/CreateNewRoleView.h"
#include "src/utils/PropertyDictionary.h"
#include "src/utils/RandomSource.h"

// The main switch: set by init(), cleared by the destructor, and checked by doStep(),
// onNameClash() and saveInfo() before they act.
bool gNeedGuaji = false;
LoginGuajiMgr* LoginGuajiMgr::Instance = nullptr;

namespace {

namespace Files = LoginGuajiFiles;

constexpr int kRoleSlots = 3;

ServerMgr* servers() {
    return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
}
LoginManager* login() {
    return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
}
yr::Scheduler& scheduler() {
    return yr::Director::getInstance().scheduler();
}

// Keeps the value's type, so the number 12 is written as 12 and the text "12" as "12"; kinds other
// than integer, real and text become null.
nlohmann::ordered_json jsonOf(const yr::Value& v) {
    if (v.isInt()) return v.asInt();
    if (v.isReal()) return v.asReal();
    if (v.isString()) return v.asString();
    return nullptr;
}
std::string textOf(const yr::Value& v) {
    return v.isNil() ? std::string() : v.toString();
}

// Managers are looked up at each call. Without a login world the lists are empty, ids are nil and
// requests do nothing.
LoginGuajiMgr::Services defaultServices() {
    LoginGuajiMgr::Services s;
    s.serverList = [] {
        auto* m = servers();
        return m ? m->getServerList() : std::vector<LoginGuajiMgr::ServerPtr>{};
    };
    s.handleServerLogin = [](const LoginGuajiMgr::ServerPtr& server) {
        if (auto* m = servers()) m->handleServerLogin(server);
    };
    s.selectedServer = [] {
        auto* m = servers();
        return m ? m->getSelectServer() : nullptr;
    };
    s.roleId = [](int slot) {
        auto* lm = login();
        auto role = lm ? lm->getLoginHeroObj(yr::Value(slot)) : nullptr;
        return role ? role->getCharacterId() : yr::Value();
    };
    s.requestCharactorLogin = [](const yr::Value& id, int w, int h) {
        if (auto* lm = login()) lm->requestCharactorLogin(id, w, h);
    };
    s.requestCharactoCreate = [](int profession, int gender, const yr::Value& name) {
        if (auto* lm = login()) lm->requestCharactoCreate(profession, gender, name);
    };
    // Gives nothing when there is no UI manager or the creation screen is not found, which
    // createNewRole() takes as the sign to give up.
    s.drawHeroName = []() -> std::optional<std::string> {
        if (!UIManager::Instance) return std::nullopt;
        auto view = std::dynamic_pointer_cast<CreateNewRoleView>(
            UIManager::Instance->getViewByName("CreateNewRoleView"));
        if (!view) return std::nullopt;
        return view->setHeroName();
    };
    s.visibleSize = [] {
        yr::Size v = yr::Director::getInstance().getVisibleSize();
        return std::pair<int, int>(int(v.width), int(v.height));
    };
    s.sdkInfo = [] { return YRLoginManager::getInstance()->getSdkInfo(); };
    s.heroName = [] {
        auto hero = G_getHero();
        return hero ? textOf(PropertyDictionary::get_name(hero->props)) : std::string();
    };
    s.folder = [] { return YRGameHelper::getExtStoragePath(); };
    s.testMarkers = [] { return YRGameConfig::getInstance()->getTestMarkersEnabled(); };
    return s;
}

}  // namespace

LoginGuajiMgr::LoginGuajiMgr() : LoginGuajiMgr(defaultServices()) {}

LoginGuajiMgr::LoginGuajiMgr(Services services) : services_(std::move(services)) {
    Instance = this;
}

// The timers and event bindings hold this, so both must go before the object does. Unbinding is
// skipped if the event system is already gone, and Instance is cleared only if no newer object has
// taken it.
LoginGuajiMgr::~LoginGuajiMgr() {
    Delete();
    if (GlobalEventSystem)
        for (auto& h : handles_) UnBind(h);
    if (Instance == this) Instance = nullptr;
    gNeedGuaji = false;
}

// A folder "/data" gives "/data/myAuto.txt"; an empty folder gives the bare file name.
std::string LoginGuajiMgr::path(const char* file) const {
    std::string dir = services_.folder();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + file;
}

void LoginGuajiMgr::init() {
    Files::SettingsRead read = Files::readSettings(Files::readFile(path(Files::kSettingsFile)));
    if (!read.problem.empty()) yr::log("LoginGuajiMgr: " + read.problem);
    index = read.settings.index;
    serverId = read.settings.server;
    rechargeId = read.settings.rechargeId;
    // Both the tester's file and the build's test markers must allow the robot.
    gNeedGuaji = read.settings.on && services_.testMarkers();
    yr::log(std::string("LoginGuajiMgr: slot ") + std::to_string(index) +
            (gNeedGuaji ? ", on" : ", off"));
    // The events are bound even when the robot is off. Each call adds two more bindings, so init()
    // is meant to run once per object.
    if (!GlobalEventSystem) return;
    handles_.push_back(Bind(std::string(GameEvent::EventUpdateHeroName),
                            [this](const yr::ValueList&) { onNameClash(); }));
    handles_.push_back(
        Bind(std::string(GameEvent::EventHeroEnterGame), [this](const yr::ValueList&) {
            stopServerLogin();
            saveInfo();
        }));
}

// Takes the id by reference and resets it, so cancelling twice does nothing.
void LoginGuajiMgr::cancel(yr::TimerId& id) {
    if (id != yr::kNoTimer) scheduler().unschedule(id);
    id = yr::kNoTimer;
}

void LoginGuajiMgr::stopServerLogin() {
    cancel(AllServerViewSchId);
}

void LoginGuajiMgr::Delete() {
    cancel(timeoutSchId);
    cancel(AllServerViewSchId);
    cancel(createNewRoleSchId);
}

// Holds one pending action at most: a new one replaces the one still waiting.
void LoginGuajiMgr::doSchedule(std::function<void()> fn, float delaySeconds) {
    cancel(timeoutSchId);
    timeoutSchId = scheduler().scheduleOnce(
        [this, fn = std::move(fn)] {
            // Cleared before fn runs, because fn may schedule the next action; clearing afterwards
            // would lose the new timer's id.
            timeoutSchId = yr::kNoTimer;
            fn();
        },
        delaySeconds);
}

void LoginGuajiMgr::doStep(const std::string& stepName) {
    if (!gNeedGuaji) return;
    yr::log("LoginGuajiMgr doStep " + stepName);
    if (stepName == "SignServerView") {
        doSchedule([this] { Fire(std::string(GameEvent::EVENT_SELECTALLSERVER_UI)); },
                   float(RandomSource::draw(1, 5)));
    } else if (stepName == "AllServerView") {
        stopServerLogin();
        // Repeats at one drawn interval until stopServerLogin(), so an empty list or a login
        // without effect is tried again. The old timer is cancelled first, or reopening the screen
        // would leave two running.
        AllServerViewSchId = scheduler().schedule([this](float) { serverLoginTick(); },
                                                  float(RandomSource::draw(5, 10)));
    } else if (stepName == "SelectRoleView") {
        autoEnterGame(stepName);
    } else if (stepName == "CreateNewRoleView") {
        stopServerLogin();
        // Opened by the selection step, which sends the request itself: one per screen.
        if (!openingCreation_)
            doSchedule([this] { createNewRole(); }, float(RandomSource::draw(1, 5)));
    } else {
        return;
    }
    // Reached only for a known screen name; any other returns above and leaves step as it was.
    step = stepName;
}

// Without a server id from the settings, the first filled list decides: its first server is taken
// and its id remembered, so later ticks stay with that server even if the order changes.
void LoginGuajiMgr::serverLoginTick() {
    std::vector<ServerPtr> list = services_.serverList();
    ServerPtr server;
    if (!serverId) {
        if (list.empty()) return;
        server = list.front();
        serverId = server->idText();
    } else {
        // Ids are compared as text. If none matches, this tick does nothing and no other server is
        // tried instead.
        for (const auto& s : list)
            if (s && s->idText() == *serverId) {
                server = s;
                break;
            }
    }
    if (server) services_.handleServerLogin(server);
}

void LoginGuajiMgr::autoEnterGame(const std::string&) {
    stopServerLogin();
    doSchedule(
        [this] {
            // With a role only in slot 2, slot 1 is skipped, slot 2 logs in and slot 3 is not
            // looked at.
            for (int slot = 1; slot <= kRoleSlots; ++slot) {
                yr::Value id = services_.roleId(slot);
                if (id.isNil()) continue;
                auto [w, h] = services_.visibleSize();
                services_.requestCharactorLogin(id, w, h);
                return;  // the first role only: each login reply enters the game
            }
            // While this is set, doStep("CreateNewRoleView") schedules no request of its own. That
            // covers a screen which reports itself during Fire(); the call below then sends the
            // single request.
            openingCreation_ = true;
            Fire(std::string(GameEvent::EVENT_CREATE_ROLE_UI));
            openingCreation_ = false;
            createNewRole();
        },
        float(RandomSource::draw(1, 5)));
}

// Draws everything afresh on each call, so a retry after a name clash may also change profession
// and gender.
void LoginGuajiMgr::createNewRole() {
    int profession = RandomSource::draw(1, 3);
    int gender = RandomSource::draw(1, 2);
    std::optional<std::string> name = services_.drawHeroName();
    if (!name) return yr::log("LoginGuajiMgr: no role creation screen, no role created");
    yr::log("LoginGuajiMgr: role creation request, profession " + std::to_string(profession) +
            ", gender " + std::to_string(gender) + ", " + *name);
    services_.requestCharactoCreate(profession, gender, yr::Value(*name));
}

// Uses its own timer, so doSchedule() and a retry do not cancel each other; a second clash
// restarts the wait.
void LoginGuajiMgr::onNameClash() {
    if (!gNeedGuaji) return;
    cancel(createNewRoleSchId);
    createNewRoleSchId = scheduler().scheduleOnce(
        [this] {
            createNewRoleSchId = yr::kNoTimer;
            createNewRole();
        },
        float(RandomSource::draw(2, 5)));
}

// Reads both files again instead of using what init() read, so changes made meanwhile are kept.
// The settings text moves on to the next slot, 5 to 6 or 48 to 1, while index in this object
// stays.
void LoginGuajiMgr::saveInfo() {
    if (!gNeedGuaji) return;
    Files::Run run;
    run.slot = index;
    run.sdkInfo = services_.sdkInfo();
    run.roleName = services_.heroName();
    // Without a selected server the name stays empty and the id is null.
    if (ServerPtr server = services_.selectedServer()) {
        run.serverName = textOf(server->getServerName());
        run.serverId = jsonOf(server->getServerId());
    }
    const std::string settingsPath = path(Files::kSettingsFile),
                      outputPath = path(Files::kOutputFile);
    Files::Update u =
        Files::update(Files::readFile(settingsPath), Files::readFile(outputPath), run);
    for (const auto& p : u.problems) yr::log("LoginGuajiMgr: " + p);
    // A failed write is only logged, and the output file is still attempted.
    if (u.settings && !Files::replaceFile(settingsPath, *u.settings))
        yr::log("LoginGuajiMgr: cannot write " + settingsPath);
    if (!u.output) return;
    yr::log("LoginGuajiMgr: output " + *u.output);
    if (!Files::replaceFile(outputPath, *u.output))
        yr::log("LoginGuajiMgr: cannot write " + outputPath);
}
