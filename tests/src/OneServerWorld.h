#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/common/GlobalFlags.h"
#include "src/object/manager/ServerMgr.h"

// A login world that holds only a server manager (server "5", "S" at 10.0.0.5:7005 once
// selectServer runs), with a fresh script runtime. Going away, it drops the world and resets the
// stand-in SDK, the build configuration, the flags and the script runtime.
struct OneServerWorld {
    OneServerWorld() {
        saved_ = LoginWorld::creationList();
        LoginWorld::creationList() = {
            {"ServerMgr", LoginWorld::Slot::ServerMgr, [] {
                 ServerMgr::Services s{[](const std::string&) { return std::string(); },
                                       [](const std::string&, const std::string&) {},
                                       [] {},
                                       [] { return false; },
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
                 return std::shared_ptr<void>(std::make_shared<ServerMgr>(s));
             }}};
        LoginWorld::New();
        yr::ScriptHost::instance().reset();
    }
    ~OneServerWorld() {
        YRLoginManager::getInstance()->reset();
        YRGameConfig::getInstance()->setData({});
        Flags::resetAll();
        LoginWorld::destroy();
        LoginWorld::creationList() = saved_;
        yr::ScriptHost::instance().reset();
    }
    OneServerWorld(const OneServerWorld&) = delete;
    OneServerWorld& operator=(const OneServerWorld&) = delete;

    // Fills the server manager with the one server and selects it; false when that fails.
    static bool selectServer() {
        auto* servers = LoginWorld::Instance->getServerMgr();
        if (!servers->parseData(
                R"({"serversList":[{"id":"5","name":"S","ip":"10.0.0.5","port":7005,"state":2,"orders":1}]})"))
            return false;
        servers->setSelectServer("10.0.0.5", 7005, "5");
        return servers->getSelectServer() != nullptr;
    }

  private:
    std::vector<LoginWorld::Creation> saved_;
};
