/*
 * Connects game events to the login's screens and dialogs. The constructor registers the view
 * creators with the UIManager and then binds the events; each handler shows a view by its key or
 * finds an open one and passes the event on. The longest path starts at EventShowGetServerListHUD:
 * resource packages are copied if needed and loaded, the app version is noted, and then the server
 * list is fetched or its known state shown. Error tips are bound only outside the game proper.
 * UIManager, LoginWorld and ResManager are reached through Instance pointers that may be null, so
 * handlers check them first.
 */
#include "src/gameevent/LoginUIHandler.h"

#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/YRGameHelper.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/common/ExitService.h"
#include "src/config/LoginWords.h"
#include "src/data/GameDataCode.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/NotifyManager.h"
#include "src/object/res/ResManager.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/MessageBox.h"
#include "src/ui/MessageBoxWithEdit.h"
#include "src/ui/UIManager.h"
#include "src/ui/login/CreateNewRoleView/CreateNewRoleView.h"
#include "src/ui/login/GetServerListHUDView/GetServerListHUDView.h"
#include "src/ui/login/SelectRoleView/SelectRoleView.h"
#include "src/ui/login/ResourcesUpdateView/ResourcesUpdateView.h"
#include "src/ui/login/SelectServer/AllServerView.h"
#include "src/ui/login/SignServerView/SignServerView.h"
#include "src/ui/login/LoginView.h"
#include "src/ui/login/ReconnectView.h"
#include "src/ui/utils/EditBoxDialog.h"
#include "src/utils/TextFormat.h"

namespace {

// Wraps T::create() so that registering a view builds nothing; an instance is made when the
// creator is called.
template <class T>
std::function<LoginBaseUI::Ptr()> creator() {
    return [] { return LoginBaseUI::Ptr(T::create()); };
}

// Null while there is no login world, so callers must test the result.
LoginManager* loginManager() {
    return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
}

// The cast gives null both when no view has that name and when the one found is of another class,
// so one test covers both. The two finders below work the same way.
std::shared_ptr<SelectRoleView> selectRoleView() {
    if (!UIManager::Instance) return nullptr;
    return std::dynamic_pointer_cast<SelectRoleView>(
        UIManager::Instance->getViewByName("SelectRoleView"));
}

std::shared_ptr<ResourcesUpdateView> updateView() {
    if (!UIManager::Instance) return nullptr;
    return std::dynamic_pointer_cast<ResourcesUpdateView>(
        UIManager::Instance->getViewByName("ResourcesUpdateView"));
}

std::shared_ptr<GetServerListHUDView> fetchView() {
    if (!UIManager::Instance) return nullptr;
    return std::dynamic_pointer_cast<GetServerListHUDView>(
        UIManager::Instance->getViewByName("GetServerListHUDView"));
}

}  // namespace

// These texts are also the ones passed to showView() and getViewByName(); a key changed here must
// change there too.
const std::vector<LoginUIHandler::ViewKey>& LoginUIHandler::viewKeys() {
    static const std::vector<ViewKey> keys = {
        {"LoginView", creator<LoginView>()},
        {"SelectRoleView", creator<SelectRoleView>()},
        {"CreateNewRoleView", creator<CreateNewRoleView>()},
        {"AllServerView", creator<AllServerView>()},
        {"SignServerView", creator<SignServerView>()},
        {"EditBoxDialog", creator<EditBoxDialog>()},
        {"MessageBox", creator<MessageBox>()},
        {"MessageBoxWithEdit", creator<MessageBoxWithEdit>()},
        {"GetServerListHUDView", creator<GetServerListHUDView>()},
        {"ResourcesUpdateView", creator<ResourcesUpdateView>()},
    };
    return keys;
}

// The handle is dropped, so a function bound through here cannot be unbound later. The error-code
// binding has to be removable and therefore goes through registerErrorCodeEvent().
void LoginUIHandler::on(const char* event, EventFunc fn) {
    Bind(std::string(event), std::move(fn));
}

void LoginUIHandler::showView(const char* key) {
    if (UIManager::Instance) UIManager::Instance->showUI(key);
}

LoginUIHandler::LoginUIHandler() {
    // Views are registered before any event is bound, so a handler asking for one by key finds it
    // known.
    if (UIManager::Instance)
        for (const auto& k : viewKeys()) UIManager::Instance->registerUI(k.key, k.create);

    on(GameEvent::EventGetServerListState, [this](const yr::ValueList& a) {
        // A firing without arguments is passed on as a nil value instead of reading a[0] from an
        // empty list.
        handle_getServerList(fetchView(), a.empty() ? yr::Value() : a[0]);
    });
    on(GameEvent::EventShowGetServerListHUD,
       [this](const yr::ValueList&) { handleShowGetServerListView(); });
    on(GameEvent::EVENT_LOGIN_UI, [this](const yr::ValueList&) { showView("LoginView"); });
    on(GameEvent::EVENT_SELECTALLSERVER_UI,
       [this](const yr::ValueList&) { showView("AllServerView"); });
    on(GameEvent::EVENT_SELECTSIGNSERVER_UI,
       [this](const yr::ValueList&) { showView("SignServerView"); });
    on(GameEvent::EventSaveUserNameAndPwd, [](const yr::ValueList&) {
        // An unknown choice counts as no: saveUserAndPwd() then gets false.
        if (auto* lm = loginManager())
            lm->saveUserAndPwd(lm->isSaveUserNameAndPwd().value_or(false));
    });
    on(GameEvent::EVENT_CREATE_ROLE_UI,
       [this](const yr::ValueList&) { showView("CreateNewRoleView"); });
    on(GameEvent::EventUpdateHeroName, [](const yr::ValueList&) {
        if (!UIManager::Instance) return;
        if (auto v = std::dynamic_pointer_cast<CreateNewRoleView>(
                UIManager::Instance->getViewByName("CreateNewRoleView")))
            v->setHeroName();
    });
    on(GameEvent::EVENT_SELECT_ROLE_UI,
       [this](const yr::ValueList&) { showView("SelectRoleView"); });
    on(GameEvent::EventDeleteRole, [](const yr::ValueList& a) {
        if (auto v = selectRoleView()) v->EventDeleteRolefunc(a.empty() ? yr::Value() : a[0]);
    });
    on(GameEvent::EventCreateRole, [](const yr::ValueList&) {
        if (auto v = selectRoleView()) v->EventCreateRole();
    });
    on(GameEvent::EventCloseInit, [this](const yr::ValueList&) { hideInitView(); });
    bindUpdateEvents();
    registerErrorCodeEvent([this](const yr::ValueList& a) {
        onError(a.size() > 0 ? a[0] : yr::Value(), a.size() > 1 ? a[1] : yr::Value());
    });
    // Inside the game the login shows no error tips; EventHeroLeaveGame binds them again.
    on(GameEvent::EventHeroEnterGame, [this](const yr::ValueList&) {
        if (eventErrorCode) UnBind(eventErrorCode);
        // Without this reset the guard in registerErrorCodeEvent() would take the old handle for a
        // live binding and refuse to bind again.
        eventErrorCode.reset();
    });
    on(GameEvent::EventHeroLeaveGame, [this](const yr::ValueList&) {
        registerErrorCodeEvent([this](const yr::ValueList& a) {
            onError(a.size() > 0 ? a[0] : yr::Value(), a.size() > 1 ? a[1] : yr::Value());
        });
    });
    on(GameEvent::EventReconnect, [this](const yr::ValueList& a) {
        handleReconnect(a.size() > 0 && a[0].asBool(), a.size() > 1 ? a[1] : yr::Value());
    });
}

LoginUIHandler::~LoginUIHandler() = default;

// Shown with its seconds: every view and dialog hidden, the one box on the dialog layer counting
// down afresh. Otherwise the box goes.
void LoginUIHandler::handleReconnect(bool show, const yr::Value& seconds) {
    UIManager* ui = UIManager::Instance;
    // A request to show without seconds has nothing to count down and is handled as a hide.
    if (show && !seconds.isNil()) {
        if (!ui) return;
        ui->hideAllUI();
        ui->hideAllDialog();
        // The box is reused while it exists, so a repeated event restarts the countdown on the
        // same box instead of stacking a second one.
        if (!reconnectView) reconnectView = ReconnectView::create();
        ui->showDialog(reconnectView->getRootNode(), E_DialogZOrder::ReviveDlg);
        reconnectView->startCountDown(seconds);
        return;
    }
    if (!reconnectView) return;
    if (ui) ui->hideDialog(reconnectView->getRootNode());
    // Dropped even when there is no UIManager; the next showing then creates a new box.
    reconnectView.reset();
}

void LoginUIHandler::registerErrorCodeEvent(EventFunc fn) {
    // At most one binding at a time: a second EventHeroLeaveGame in a row changes nothing, and one
    // error gives one tip.
    if (eventErrorCode) return;
    eventErrorCode = Bind(std::string(GameEvent::EventErrorCode), std::move(fn));
}

void LoginUIHandler::onError(const yr::Value& requestId, const yr::Value& code) {
    if (!code.isNumber()) return;
    // The code must already be in the table's key form. An error of -1 comes as 4294967295 and can
    // have a text; a success of 0 comes as 4294967296, has no row and shows nothing.
    auto text = GameData::Code.text(static_cast<uint64_t>(code.asInt()));
    if (!text) return;
    yr::log(requestId.toString() + " : " + std::string(*text));
    if (UIManager::Instance) UIManager::Instance->showSystemTips(TipsMessage(std::string(*text)));
}

void LoginUIHandler::hideInitView() {
    if (!UIManager::Instance) return;
    // Closed by its key: a view the main game registers may carry no name of its own.
    if (UIManager::Instance->getViewByName("GameInitView")) UIManager::Instance->hideUI("GameInitView");
}

void LoginUIHandler::handle_getServerList(const LoginBaseUI::Ptr& view, const yr::Value& code) {
    // States arriving during a package copy are passed over. The path after the copy asks the
    // login manager for the current code itself.
    if (ResManager::Instance && ResManager::Instance->isCopying()) return;
    auto fetch = std::dynamic_pointer_cast<GetServerListHUDView>(view);
    if (fetch) fetch->getServerList(int(code.asInt(ServerListCode::FormatError)));
}

// Three cases: a copy is already running, a copy is needed, or the packages can be used at once.
// The last two go on to afterPackages, except when the disk is full.
void LoginUIHandler::handleShowGetServerListView() {
    showView("GetServerListHUDView");
    auto view = fetchView();
    ResManager* res = ResManager::Instance;
    if (res && res->isCopying()) {
        // A copy started by an earlier showing: its result goes on from there.
        if (view) view->startInit();
        // Returning here keeps a second resourceInit() from starting; the callback of the first
        // one carries the flow on.
        return;
    }
    auto afterPackages = [this] {
        noteAppVersion();
        // Looked up again instead of captured, because this may run long after the showing, when
        // the view may be gone.
        auto view = fetchView();
        auto* lm = loginManager();
        // Without a login manager the state counts as Waiting, which starts a fetch on the view.
        // Any other code means an answer is already there and is shown directly.
        int code = lm ? lm->getServerListErrCode() : ServerListCode::Waiting;
        if (code == ServerListCode::Waiting) {
            if (view) view->startGetServerList();
        } else {
            handle_getServerList(view, yr::Value(code));
        }
    };
    if (res && res->needCopy()) {
        if (view) view->startInit();
        res->resourceInit([afterPackages](std::optional<ResManager::CopyOutcome> out) {
            if (out && out->error == VdxUtils::CopyError::NoSpace) {
                // Bytes to megabytes: 52428800 needed bytes give 50.0. An unknown need is shown as
                // 0.
                double mb = double(out->needed.value_or(0)) / 1048576.0;
                std::string text = formatText(
                    std::string(Config::LoginWords[353]) + std::string(Config::LoginWords[355]),
                    {yr::Value(mb)});
                auto box = showMsgBox(text);
                if (box)
                    box->setNotify(
                        [](const yr::Value&, const std::string&, int) { ExitService::exitApp(0); });
                // Nothing is loaded and no server list is fetched; closing the box through its
                // notify ends the app.
                return;
            }
            // NoFile is treated like Success. Other errors are only logged, and a callback without
            // an outcome also goes on to the loading below.
            if (out && out->error != VdxUtils::CopyError::Success &&
                out->error != VdxUtils::CopyError::NoFile)
                yr::log("package copy ended with error " + std::to_string(out->error) +
                        "; mounting what is there");
            // Instance is read afresh since the callback can come later. The packages are loaded
            // before the server list step begins.
            if (ResManager::Instance) ResManager::Instance->loadVdx();
            afterPackages();
        });
        return;
    }
    if (res) {
        // resourceInit() does not run on this path, so the success state is set here by hand.
        res->setInitSuccess();
        if (VdxUtils::needReadAppResources())
            res->releaseVdx();
        else
            res->loadVdx();
    }
    afterPackages();
}

// The update screen: shown for a download the player watches and for the main game's ask; the
// patch phase runs on the screen that exists.
void LoginUIHandler::bindUpdateEvents() {
    on(GameEvent::EventDownload, [this](const yr::ValueList& a) {
        // A missing argument counts as not silent. For a silent download this handler opens no
        // screen and starts nothing on one.
        bool silent = !a.empty() && a[0].truthy();
        auto* res = ResManager::Instance;
        if (silent || !res) return;
        showView("ResourcesUpdateView");
        if (auto view = updateView())
            view->startDownload(res->getPatchUrlList(), res->getDownloadCallBack());
    });
    on(GameEvent::EventPatch, [](const yr::ValueList& a) {
        std::vector<std::string> names;
        if (!a.empty())
            for (const auto& n : a[0].asList())
                if (n.isString()) names.push_back(n.asString());
        if (auto view = updateView()) view->startPatch(names, nullptr);
    });
    on(GameEvent::EventResoursesUpdate,
       [this](const yr::ValueList&) { showView("ResourcesUpdateView"); });
}

// A start whose stored version differs from the client's (a first start too) counts as an app
// update for the notices.
void LoginUIHandler::noteAppVersion() {
    auto& ud = yr::UserDefault::getInstance();
    std::string current = YRGameHelper::getClientVersion();
    // With "1.0" stored and a client at "1.1" the update flag is set and "1.1" is stored, so a
    // later call finds them equal. The flag is only ever set here, never cleared, so repeated
    // calls in one run keep it.
    if (ud.getStringForKey("version", "") != current) {
        if (LoginWorld::Instance && LoginWorld::Instance->getNotifyManager())
            LoginWorld::Instance->getNotifyManager()->setAppUpdate(true);
    }
    ud.setStringForKey("version", current);
    // Written out at once, so the new version is not left waiting for some later flush.
    ud.flush();
}
