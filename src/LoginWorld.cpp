#include "src/LoginWorld.h"

#include <filesystem>

#include "platform/native/YRGameHelper.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/gameevent/LoginUIHandler.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginSettingMgr.h"
#include "src/object/manager/NotifyManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/tips/TipsManager.h"
#include "src/test/DemoDriver.h"

LoginWorld* LoginWorld::Instance = nullptr;

namespace {
std::unique_ptr<LoginWorld>& owner() {
    static std::unique_ptr<LoginWorld> w;
    return w;
}

template <class T>
LoginWorld::Make make() {
    return [] { return std::shared_ptr<void>(std::make_shared<T>()); };
}
}  // namespace

bool robotDataFileExists() {
    std::error_code ec;
    return std::filesystem::exists(YRGameHelper::getExtStoragePath() + "/myAuto.txt", ec);
}

// One line per manager or handler, in creation order. Lines of classes that are not built yet
// are added here by whoever builds them.
std::vector<LoginWorld::Creation>& LoginWorld::creationList() {
    static std::vector<Creation> list = {
        {"TipsManager", Slot::TipsManager, make<TipsManager>()},
        {"ServerMgr", Slot::ServerMgr, make<ServerMgr>()},
        {"LoginSettingMgr", Slot::LoginSettingMgr, make<LoginSettingMgr>()},
        {"NotifyManager", Slot::NotifyManager, make<NotifyManager>()},
        {"StatisticsMgr", Slot::StatisticsMgr, make<StatisticsMgr>()},
        {"LoginManager", Slot::LoginManager, make<LoginManager>()},
        {"LoginUIHandler", Slot::UIHandler, make<LoginUIHandler>()},
        {"LoginActionHandler", Slot::ActionHandler, make<LoginActionHandler>()},
        // The HTTP reply dispatcher follows the TCP message handler.
        {"HttpHandler", Slot::ActionHandler, make<HttpHandler>()},
        {"DemoDriver", Slot::Other, make<DemoDriver>(),
         [] { return !DemoDriver::account().empty(); }},
    };
    return list;
}

LoginWorld* LoginWorld::New() {
    owner().reset(new LoginWorld());
    Instance = owner().get();
    Instance->build();
    return Instance;
}

void LoginWorld::destroy() {
    owner().reset();
    Instance = nullptr;
}

LoginWorld::~LoginWorld() = default;

void LoginWorld::build() {
    for (const auto& c : creationList()) {
        if (c.slot == Slot::UIHandler || c.slot == Slot::ActionHandler || c.slot == Slot::Other)
            continue;
        if (c.when && !c.when()) continue;
        managers_[static_cast<size_t>(c.slot)] = c.make();
    }
    uiHandler.clear();
    actionHandler.clear();
    initUIHandler();
    initActionHandler();
    makeLines(Slot::Other);
}

void LoginWorld::initUIHandler() { makeLines(Slot::UIHandler); }
void LoginWorld::initActionHandler() { makeLines(Slot::ActionHandler); }

void LoginWorld::makeLines(Slot only) {
    for (const auto& c : creationList()) {
        if (c.slot != only || (c.when && !c.when())) continue;
        auto made = c.make();
        if (only == Slot::UIHandler) addUIHandler(std::move(made));
        else if (only == Slot::ActionHandler) addActionHandler(std::move(made));
        else if (made) others_.push_back(std::move(made));
    }
}
