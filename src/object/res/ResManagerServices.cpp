// ResManager's wiring to the rest of the system, its HTTP routes, and its file operations of an
// update (download start, deletions).
#include <sys/stat.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRGameSimulator.h"
#include "platform/native/YRPackageManager.h"
#include "src/HttpToolsSend.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/common/MainGame.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/res/DownloadManager.h"
#include "src/object/res/ResManager.h"
#include "src/object/server/ServerObject.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIManager.h"

// The id goes in when the writer is fetched, the body after it. sendMessage turns a missing writer
// into false and sends nothing.
std::optional<BinaryWriter> ResManager::writeRewardMessage(int id,
                                                           const std::optional<std::string>& body) {
    auto writer = YRGameSimulator::sharedGameSimulator()->getBinaryWriter(id);
    if (body && !writer.WriteString(*body)) {
        yr::log("reward message " + std::to_string(id) + ": the body is too long; not sent");
        return std::nullopt;
    }
    return writer;
}

namespace {

// The constructor and the destructor both walk this list, so a tag added here is routed and
// unrouted together.
constexpr const char* kUpdateTags[] = {eHttpReqTag::ResUpdateTag, eHttpReqTag::ResUpdateSilentTag,
                                       eHttpReqTag::ExtendVersion};

ServerMgr* serverMgr() {
    return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
}

}  // namespace

// The closures capture nothing and look up their singletons when called, so they can be built
// before the login world, the UI or the event system exists. Each tests for a missing object where
// it needs one.
ResManager::Services defaultResServices() {
    ResManager::Services s;
    s.selectedServer = []() -> std::optional<ResManager::SelectedServer> {
        auto* mgr = serverMgr();
        auto server = mgr ? mgr->getSelectServer() : nullptr;
        if (!server) return std::nullopt;
        return ResManager::SelectedServer{server->idText(), server->getCurrentResourceVer(),
                                          server->getCurrentMainVer()};
    };
    s.resourceCheckUrl = []() -> std::string {
        auto* mgr = serverMgr();
        if (!mgr || !mgr->getResourceCheckUrl().isString()) return "";
        return mgr->getResourceCheckUrl().asString();
    };
    s.httpGet = [](const std::string& url, const std::string& tag) {
        HttpToolsSend(yr::Value(url), kTypeGet, tag);
    };
    s.network = [] { return YRGameHelper::getCurrentNetWork(); };
    s.tip = [](const std::string& text) {
        if (UIManager::Instance) UIManager::Instance->showSystemTips(TipsMessage(text));
    };
    s.askBox = [](const std::string& text, std::function<void(int)> f) {
        auto box = showMsgBox(text);
        // Without a box f is not called at all, so callers cannot count on an answer.
        if (!box) return;
        box->setBtns(std::vector<MsgButton>{{std::string(Config::LoginWords[10043]), 0},
                                            {std::string(Config::LoginWords[10045]), 1}});
        box->setNotify([f](const yr::Value&, const std::string&, int id) {
            if (f) f(id);
        });
    };
    s.fire = [](const std::string& event, const yr::ValueList& args) {
        if (GlobalEventSystem) GlobalEventSystem->Fire(event, args);
    };
    s.heroLevel = []() -> std::optional<int64_t> {
        auto hero = MainGame::getHero();
        if (!hero) return std::nullopt;
        auto it = hero->props.find("level");
        // A hero without a numeric level counts as level 0, not as "no hero": paserResJson then
        // takes the 0 instead of its own level and raises it to kFirstExtendLevel.
        if (it == hero->props.end() || !it->second.isNumber()) return int64_t{0};
        return it->second.asInt();
    };
    s.sendMessage = [](int id, const std::optional<std::string>& body) {
        auto writer = ResManager::writeRewardMessage(id, body);
        return writer && YRGameSimulator::sharedGameSimulator()->send(*writer);
    };
    s.resDownloadRewards =
        [](const std::string& key) -> std::optional<std::vector<std::pair<std::string, int64_t>>> {
        auto r = MainGameCalls::current().call(MainGameOp::resDownloadRewards, {yr::Value(key)});
        if (!r || r->size() < 2) return std::nullopt;
        std::vector<std::pair<std::string, int64_t>> out;
        // The second result is a flat list of id and number in turn: {"a", 5, "b", 2} becomes (a,
        // 5) and (b, 2). A last id without its number is dropped, as is a pair whose id is not a
        // text.
        const auto& flat = (*r)[1].asList();
        for (size_t i = 0; i + 1 < flat.size(); i += 2)
            if (flat[i].isString()) out.emplace_back(flat[i].asString(), flat[i + 1].asInt());
        return out;
    };
    s.hideLoadingHUD = [] {
        if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
    };
    s.leaveUpdateScreen = [] {
        // A failed list calls this for silent requests too; the test keeps such a failure from
        // pulling the player out of another screen.
        if (UIManager::Instance && UIManager::Instance->isShowing("ResourcesUpdateView") &&
            GlobalEventSystem)
            GlobalEventSystem->Fire(GameEvent::EVENT_SELECTSIGNSERVER_UI);
    };
    return s;
}

ResManager::ResManager() : ResManager(defaultResServices()) {}

ResManager::ResManager(Services services) : services_(std::move(services)) {
    Instance = this;
    // Each level package starts as not claimable; setResRewardData switches names on.
    for (const auto& row : VdxUtils::LevelRes) rewardList[row.name] = false;
    // The routes hold a plain this, which is why the destructor has to take them out. A route gets
    // the tag before the body while handleResUpdateList wants the body first; both are strings, so
    // the compiler would not notice a swap.
    for (const char* tag : kUpdateTags)
        HttpHandler::setRoute(tag,
                              [this](int status, const std::string& t, const std::string& body) {
                                  if (services_.hideLoadingHUD) services_.hideLoadingHUD();
                                  handleResUpdateList(status, body, t);
                              });
}

ResManager::~ResManager() {
    for (const char* tag : kUpdateTags) HttpHandler::setRoute(tag, nullptr);
    if (Instance == this) Instance = nullptr;
}

std::string ResManager::downloadFolder() {
    // No separator is added here or in deleteFiles, so storagePath() has to end with one.
    return yr::YRPackageManager::Instance()->storagePath() + "download";
}

void ResManager::startDownload(DownloadHandler f) {
    auto* dm = DownloadManager::Instance;
    if (!dm) {
        yr::log("startDownload: no download manager");
        return;
    }
    // The wrapper lets f be empty, as calling an empty std::function throws. The handler, folder
    // and older-package rule are all set before the download starts.
    dm->registerCallBack([f](int code, int64_t whole, const std::string& text, double real) {
        if (f) f(code, whole, text, real);
    });
    dm->setDownloadPath(downloadFolder());
    // An older package may replace the one in place only on a main-version step.
    dm->setAllowOlder(static_cast<bool>(downloadCallBack));
    dm->startDownloadURL(patchUrlList);
}

// Unmounts first, even for an empty list, and does not mount again; that is left to the caller.
void ResManager::deleteFiles(const std::vector<std::string>& names, Done done) {
    yr::YRPackageManager::Instance()->releaseLoadPackage();
    // Holds the full count before the first deletion starts, so a callback that comes back at once
    // cannot reach 0 early. With three names it goes 3, 2, 1, 0 and done runs once, on the last.
    auto left = std::make_shared<size_t>(names.size());
    if (names.empty()) {
        if (done) done();
        return;
    }
    std::string storage = yr::YRPackageManager::Instance()->storagePath();
    for (const auto& n : names)
        YRGameHelper::deleteFile(storage + n, [left, done] {
            if (--*left == 0 && done) done();
        });
}

void ResManager::removePatch(const std::vector<std::string>& names, Done done) {
    // While a listed extend is still at the default version, the patch files stay on disk and
    // nothing is unmounted.
    if (hasfullExtend()) {
        deleteFiles(names, std::move(done));
        return;
    }
    if (done) done();
}

bool ResManager::needPatch() const {
    std::string storage = yr::YRPackageManager::Instance()->storagePath();
    for (const auto& item : patchUrlList) {
        // Whole packages are moved into place, not merged, so they do not count. Patch names
        // already carry the "download//" prefix, so storage plus name is the downloaded file; one
        // existing file is enough.
        if (item.package) continue;
        struct stat st {};
        if (::stat((storage + item.name).c_str(), &st) == 0) return true;
    }
    return false;
}
