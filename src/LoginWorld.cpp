/*
 * Builds the login world from one ordered creation list and owns the result. New publishes
 * Instance and then runs build, which goes through the list by slot: first the managers, then the
 * UI handlers, the action handlers and finally the remaining objects. List order therefore decides
 * only within each of these groups. Objects find each other through Instance at run time, and a
 * line's condition is asked just before its object would be made.
 */
#include "src/LoginWorld.h"

#include <filesystem>

#include "platform/native/YRGameConfig.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameHelper.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/gameevent/LoginUIHandler.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/guaji/LoginGuajiScreens.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginSettingMgr.h"
#include "src/object/manager/NotifyManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/tips/TipsManager.h"
#include "src/test/DemoDriver.h"
#include "src/test/TestEntry.h"
#include "src/ui/UIManager.h"

LoginWorld* LoginWorld::Instance = nullptr;

namespace {
std::unique_ptr<LoginWorld>& owner() {
    static std::unique_ptr<LoginWorld> w;
    return w;
}

template <class T>
LoginWorld::Make make() {
    // shared_ptr<void> remembers how to delete the T it was made from, so the world can hold
    // unrelated types and still run their proper destructors.
    return [] { return std::shared_ptr<void>(std::make_shared<T>()); };
}
}  // namespace

bool robotWanted() {
    // Without test markers the file system is not touched. The error_code overload makes a failed
    // lookup count as "no file" instead of throwing.
    if (!YRGameConfig::getInstance()->getTestMarkersEnabled()) return false;
    std::error_code ec;
    return std::filesystem::exists(YRGameHelper::getExtStoragePath() + "/myAuto.txt", ec);
}

namespace {
// The server manager comes after the login manager, so the world gives it the login manager's
// connect (the login manager's own constructor finds no server manager to wire).
std::shared_ptr<void> makeServerMgr() {
    auto servers = std::make_shared<ServerMgr>();
    servers->services().connectServer = [](const yr::Value& ip, const yr::Value& port,
                                           const yr::Value& id) {
        // The world is looked up at each call and not captured, so a connect after destroy, or
        // without a login manager, does nothing.
        auto* w = LoginWorld::Instance;
        if (w && w->getLoginManager()) w->getLoginManager()->connectServer(ip, port, id);
    };
    return servers;
}

std::shared_ptr<void> makeRobot() {
    auto robot = std::make_shared<LoginGuajiMgr>();
    robot->init();
    return robot;
}

// The test entry's buttons go on the dialog layer, at the left edge.
std::shared_ptr<void> makeTestEntry() {
    auto entry = std::make_shared<TestEntry>();
    // Without a UI manager the entry is still made and kept, but its buttons are not attached to
    // any layer.
    if (UIManager::Instance) {
        auto dialog = UIManager::Instance->getDialogRootNode();
        dialog->addChild(entry->getRootNode(), 1);
        yr::VisibleRect::relativePosition(entry->getRootNode().get(), dialog.get(),
                                          yr::LAYOUT_LEFT_INSIDE | yr::LAYOUT_CENTER_Y);
    }
    return entry;
}
}  // namespace

// One line per manager or handler, in creation order: the managers, the game-event handler,
// the two message handlers, the test entry, the test robot (and the observer that writes the screens it
// passes), then our demo driver.
std::vector<LoginWorld::Creation>& LoginWorld::creationList() {
    // The list is built once and handed out by reference, so changes to it affect the next New.
    // LoginGuajiScreens must stay below LoginGuajiMgr, because its condition reads the Instance of
    // the robot made by that line.
    static std::vector<Creation> list = {
        {"TipsManager", Slot::TipsManager, make<TipsManager>()},
        {"LoginManager", Slot::LoginManager, make<LoginManager>()},
        {"ServerMgr", Slot::ServerMgr, makeServerMgr},
        {"NotifyManager", Slot::NotifyManager, make<NotifyManager>()},
        {"StatisticsMgr", Slot::StatisticsMgr, make<StatisticsMgr>()},
        {"LoginSettingMgr", Slot::LoginSettingMgr, make<LoginSettingMgr>()},
        {"LoginUIHandler", Slot::UIHandler, make<LoginUIHandler>()},
        {"LoginActionHandler", Slot::ActionHandler, make<LoginActionHandler>()},
        {"HttpHandler", Slot::ActionHandler, make<HttpHandler>()},
        {"TestEntry", Slot::Other, makeTestEntry, testEntryWanted},
        {"LoginGuajiMgr", Slot::Other, makeRobot, robotWanted},
        {"LoginGuajiScreens", Slot::Other, make<LoginGuajiScreens>(),
         [] { return LoginGuajiMgr::Instance && !LoginGuajiScreens::folder().empty(); }},
        {"DemoDriver", Slot::Other, make<DemoDriver>(),
         [] { return !DemoDriver::account().empty(); }},
    };
    return list;
}

LoginWorld* LoginWorld::New() {
    // The constructor creates no managers, so on a repeated call the previous world and its
    // objects are gone before build makes new ones.
    owner().reset(new LoginWorld());
    Instance = owner().get();
    // Instance is already set here, so constructors run by build can reach the world. A manager
    // that comes later in the list is still null for them.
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
        // A manager whose condition fails leaves its slot empty, and its getter then returns null.
        if (c.when && !c.when()) continue;
        // The slot value is the array index, and the getters cast the stored pointer back without
        // a check. A line must therefore make exactly the type its slot's getter names.
        managers_[static_cast<size_t>(c.slot)] = c.make();
    }
    uiHandler.clear();
    actionHandler.clear();
    initUIHandler();
    initActionHandler();
    // These come last because their conditions and factories may rely on managers and handlers
    // that already exist.
    makeLines(Slot::Other);
}

void LoginWorld::initUIHandler() {
    makeLines(Slot::UIHandler);
}
void LoginWorld::initActionHandler() {
    makeLines(Slot::ActionHandler);
}

void LoginWorld::makeLines(Slot only) {
    for (const auto& c : creationList()) {
        if (c.slot != only || (c.when && !c.when())) continue;
        auto made = c.make();
        if (only == Slot::UIHandler)
            addUIHandler(std::move(made));
        else if (only == Slot::ActionHandler)
            addActionHandler(std::move(made));
        else if (made)
            others_.push_back(std::move(made));
    }
}
