/*
 * Starts the client: run() sets up error handling and texts, then calls main() under a protected
 * call; main() prepares the script runtime, switches and packages, and init() builds the game
 * objects. Steps that belong to other parts go through the Hooks table, where an empty entry is
 * skipped. The package and scene managers live in function-local statics here, while the event
 * system and configuration are globals. init() has to finish before main() fires its event,
 * because the event system is created there.
 */
#include "src/main.h"

#include <cstdlib>
#include <ctime>
#include <lua.hpp>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGamePresenter.h"
#include "platform/native/YRPackageManager.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/VdxUtils.h"
#include "src/common/GameError.h"
#include "src/common/GlobalFlags.h"
#include "src/common/ScriptApi.h"
#include "src/common/XDebug.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/DownloadManager.h"
#include "src/object/res/PatchManager.h"
#include "src/object/res/ResManager.h"
#include "src/scene/SceneManager.h"
#include "src/ui/UIManager.h"
#include "src/utils/RandomSource.h"

namespace Entry {
namespace {

// Empty until the createPackageManagers hook fills it. The reference lets that hook assign the
// manager and resetForTests() drop it.
std::unique_ptr<ResManager>& resManager() {
    static std::unique_ptr<ResManager> m;
    return m;
}

std::unique_ptr<PatchManager>& patchManager() {
    static std::unique_ptr<PatchManager> m;
    return m;
}

std::unique_ptr<DownloadManager>& downloadManager() {
    static std::unique_ptr<DownloadManager> m;
    return m;
}

// The update side's step reports go to the statistics manager; the remount asks the main
// game's map manager to reload.
void wireResManagerHooks() {
    // The login world is looked up at every report, not captured, so a step reported while there
    // is none is dropped.
    ResManager::setStepReporter([](int step) {
        if (LoginWorld::Instance && LoginWorld::Instance->getStatisticsMgr())
            LoginWorld::Instance->getStatisticsMgr()->requestStepStatistics(step);
    });
    ResManager::setMapReloadHook(
        [] { MainGameCalls::current().call(MainGameOp::reloadMapConfig); });
}

std::unique_ptr<SceneManager>& sceneManager() {
    static std::unique_ptr<SceneManager> m;
    return m;
}

const char* kNeutralTexts = "texts/login_words_neutral.json";

const char* boolText(bool b) { return b ? "true" : "false"; }

bool isDesktop() { return YRGameConfig::getInstance()->getPlatform() == "win32"; }

// Only reports: the message and the current stack trace go to the debug log. run() installs it
// before main(), so the screens built during init() are already covered.
void installNilChildGuard() {
    yr::setNilChildHandler([] {
        XDEBUG("ERROR", "addChild nil!!!");
        XDEBUG("ERROR", currentStackTrace());
    });
}

}  // namespace

// Building the table touches none of the singletons; each lambda fetches its target when it is
// called.
Hooks defaultHooks() {
    Hooks h;
    h.switchJitOff = [] { yr::ScriptHost::instance().setJitEnabled(false); };
    h.tuneCollector = [](int pause, int stepMul) {
        yr::ScriptHost::instance().setCollectorTuning(pause, stepMul);
    };
    h.seedRandom = [](unsigned seed) {
        yr::ScriptHost::instance().runString("math.randomseed(" + std::to_string(seed) + ")", "=seed");
    };
    h.runtimeVersion = [] { return yr::ScriptHost::runtimeVersion(); };
    h.needReadAppResources = [] { return VdxUtils::needReadAppResources(); };
    h.needCopy = [] { return VdxUtils::needCopy(); };
    h.loadVdx = [] { VdxUtils::loadVdx(); };
    h.releaseLoadPackage = [] { yr::YRPackageManager::Instance()->releaseLoadPackage(); };
    h.createUIManager = [] { UIManager::New(); };  // New runs initAll
    h.createPackageManagers = [] {
        // On a repeated call each new manager is built before the one it replaces is destroyed.
        patchManager() = std::make_unique<PatchManager>();
        downloadManager() = std::make_unique<DownloadManager>();
        resManager() = std::make_unique<ResManager>();
        wireResManagerHooks();
    };
    h.createUIManager = [] { UIManager::New(); };
    h.requestServerList = [] {
        if (LoginWorld::Instance && LoginWorld::Instance->getLoginManager())
            LoginWorld::Instance->getLoginManager()->requestServerList();
    };
    return h;
}

// Filled from defaultHooks() on first use and kept from then on. Replacements must be in place
// before run(), and resetForTests() does not restore the defaults.
Hooks& hooks() {
    static Hooks h = defaultHooks();
    return h;
}

void loadTexts() {
    auto json = yr::FileUtils::getInstance().getStringFromFile(kNeutralTexts);
    // A missing text file is not fatal: it is logged and start-up goes on without these texts.
    if (!json) {
        yr::log(std::string("start-up: cannot read ") + kNeutralTexts);
        return;
    }
    Config::loadNeutralTexts(*json);
}

void installErrorHandler() {
    yr::setCallbackErrorHandler([](const std::string& what) { __G__TRACKBACK__(what); });
}

bool run() {
    // Comes first so that errors in engine callbacks have a handler during all later steps.
    installErrorHandler();
    loadTexts();
    Flags::_DEBUG_EXTEND = false;
    installNilChildGuard();
    return protectedCall(main);
}

void main() {
    auto* config = YRGameConfig::getInstance();
    Hooks& h = hooks();
    // 1. Just-in-time compiling, never touched on iOS.
    if (config->getPlatform() != "ios" && config->getStringConfig("jitOff") != "false") {
        // Only the exact text "false" keeps the compiler on; any other value, such as "0",
        // switches it off.
        if (h.switchJitOff) h.switchJitOff();
        yr::log("jit off");
    }
    // 2. Collector and random seed.
    if (h.tuneCollector) h.tuneCollector(100, 5000);
    // One clock value seeds the C library, RandomSource and the script runtime alike.
    unsigned seed = static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    RandomSource::seed(seed);
    if (h.seedRandom) h.seedRandom(seed);
    // 4, 5. The switches as the build set them.
    Flags::isSdkLogin = config->getStringConfig("isSdkLogin") != "false";
    yr::log(std::string("isSdkLogin :") + boolText(Flags::isSdkLogin));
    // The two switches lean opposite ways: isSdkLogin is on unless its text is "false", logging is
    // off unless its text is exactly "1".
    Flags::_NEED_LOG = config->getStringConfig("isLog") == "1";
    yr::log(std::string("islog :") + boolText(Flags::_NEED_LOG));
    yr::log(h.runtimeVersion ? h.runtimeVersion() : std::string("script runtime: none"));
    // 6. The desktop build.
    if (isDesktop()) {
        // Overrides the two configured switches read above; the desktop also skips the whole
        // package decision.
        Flags::_DEBUG_MODE = true;
        Flags::isSdkLogin = false;
        Flags::_NEED_LOG = true;
    } else {
        // 7. Package decision.
        bool readApp = h.needReadAppResources && h.needReadAppResources();
        // needCopy is asked only when the app's own resources are not to be read. If readApp is
        // true, copy stays false without a call and loadVdx is skipped; loadVdx runs only when
        // both are false. releaseLoadPackage runs in every case.
        bool copy = !readApp && h.needCopy && h.needCopy();
        if (h.releaseLoadPackage) h.releaseLoadPackage();
        if (!readApp && !copy && h.loadVdx) h.loadVdx();
    }
    {
        // Everything the install makes stays reachable: collecting meanwhile is wasted work.
        lua_State* L = yr::ScriptHost::instance().state();
        lua_gc(L, LUA_GCSTOP, 0);
        ScriptApi::install();
        lua_gc(L, LUA_GCRESTART, 0);
    }
    // 8-10.
    init();
    GlobalEventSystem->Fire(GameEvent::EventShowGetServerListHUD);
    if (h.requestServerList)
        h.requestServerList();
    else
        yr::log("start-up: no login manager, the server list is not requested");
}

// The event system and configuration come first so that the objects built after them can use both.
// The scene switch is last, when the UI manager, login world and package managers have had their
// turn.
void init() {
    GlobalEventSystem = std::make_unique<EventSystem>();
    GlobalConfigMgr = std::make_unique<ConfigMgr>();
    if (hooks().createUIManager) hooks().createUIManager();
    LoginWorld::New();
    sceneManager() = std::make_unique<SceneManager>();
    sceneManager()->initLoginScene();
    if (hooks().createPackageManagers) hooks().createPackageManagers();
    SceneManager::switchTo(SceneIdentify::LoginScene);
}

// Handlers that could call into dying objects go first, then the login world and the managers. The
// event system is dropped late, so that destructors can still unbind their events.
void resetForTests() {
    yr::setNilChildHandler(nullptr);
    yr::setCallbackErrorHandler(nullptr);
    LoginWorld::destroy();
    resManager().reset();
    downloadManager().reset();
    patchManager().reset();
    // These two hooks are static and outlive the ResManager object, so destroying it is not
    // enough.
    ResManager::setStepReporter(nullptr);
    ResManager::setMapReloadHook(nullptr);
    if (UIManager::Instance) UIManager::destroy();
    UIManager::destroy();
    sceneManager().reset();
    SceneManager::resetCurrentName();
    GlobalConfigMgr.reset();
    ConfigMgr::Instance = nullptr;
    GlobalEventSystem.reset();
    GameEvent::reset();
    ScriptApi::reset();
    Flags::resetAll();
    YRGamePresenter::shared()->reset();
}

}  // namespace Entry
