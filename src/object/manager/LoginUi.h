#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Value.h"

// What the login chain asks of the UI framework and of the main game scripts, as one table of
// functions. The default (current()) goes to the UI manager and to the scripts' glue; tests put
// recording fakes in its place with set().
struct LoginUi {
    struct Button {
        std::string label;
        int id;
    };
    // A modal box with the text and the buttons (in order); onPress gets the pressed id.
    std::function<void(const std::string& text, const std::vector<Button>& buttons,
                       std::function<void(int id)> onPress)>
        msgBox;
    std::function<void(const std::string& text)> tip;  // a system tip, text alone
    std::function<void(float seconds)> showLoadingHUD;
    std::function<void()> hideLoadingHUD;
    std::function<void()> hideLoadingSence;
    std::function<bool(const std::string& viewKey)> isShowing;
    std::function<void()> clearSystemTips;

    static LoginUi& current();
    static void set(LoginUi ui);
    // Back to the default wiring.
    static void reset();
    // The default wiring (UI manager, message boxes).
    static LoginUi defaults();
};

// Calls into the main game scripts (docs/main-game.md, "The world seen by the login"). Each
// operation names one glue function; the result is nothing when the object it reaches (the
// world, its hero, a manager) does not exist.
class MainGameCalls {
public:
    virtual ~MainGameCalls() = default;
    virtual std::optional<yr::ValueList> call(const std::string& op, const yr::ValueList& args = {}) = 0;

    // Shortcuts.
    bool truthy(const std::string& op, const yr::ValueList& args = {});
    std::optional<yr::Value> first(const std::string& op, const yr::ValueList& args = {});
    // The main game's text Config.Words[id]; "" while it has none.
    std::string word(int id);

    static MainGameCalls& current();
    static void set(MainGameCalls* calls);  // nullptr: the scripts' glue
    // A further chunk of glue functions (on the LoginGlue table), installed with the glue.
    static void addGlue(const std::string& name, const std::string& chunk);
};

// The glue operations the login uses (the sample main game implements each).
namespace MainGameOp {
inline constexpr const char* worldExists = "worldExists";
inline constexpr const char* heroExists = "heroExists";
// GameData.ResDownload: key -> true, {refId1, number1, ...} (an empty list when the key has no
// row); nothing without the table
inline constexpr const char* resDownloadRewards = "resDownloadRewards";
// the world's map manager reloads its configuration (after a remount with extends)
inline constexpr const char* reloadMapConfig = "reloadMapConfig";
inline constexpr const char* heroId = "heroId";
inline constexpr const char* hasScheduler = "hasScheduler";
inline constexpr const char* startScheduler = "startScheduler";
// cancel the automatic path, stop the hero (when there is one), clear animations, stop
// hand-up, delete the world's scheduler
inline constexpr const char* haltWorld = "haltWorld";
// cancel the path, stop the hero, clear animations; -> whether hand-up was on; stops hand-up
inline constexpr const char* haltHeroForReconnect = "haltHeroForReconnect";
inline constexpr const char* clearWorld = "clearWorld";  // clearGameWorld + map manager reset
inline constexpr const char* word = "word";              // Config.Words[id]
inline constexpr const char* loadModule = "loadModule";  // require(name)
inline constexpr const char* newOrClearWorld = "newOrClearWorld";
inline constexpr const char* createHero = "createHero";  // id, props, x, y
inline constexpr const char* startTime = "startTime";
inline constexpr const char* getMapRefId = "getMapRefId";
inline constexpr const char* getCurrentMapRefId = "getCurrentMapRefId";
inline constexpr const char* loadMap = "loadMap";
inline constexpr const char* setActivityArrowBtn = "setActivityArrowBtn";
inline constexpr const char* clearServerEntity = "clearServerEntity";
inline constexpr const char* sendSceneReady = "sendSceneReady";
inline constexpr const char* startHandup = "startHandup";
inline constexpr const char* centreView = "centreView";
inline constexpr const char* heroName = "heroName";
inline constexpr const char* resetConfigFor = "resetConfigFor";  // hero id
inline constexpr const char* prepareManagers = "prepareManagers";
inline constexpr const char* checkHeroDeathState = "checkHeroDeathState";
inline constexpr const char* requestGameLists = "requestGameLists";
inline constexpr const char* enterMap = "enterMap";
inline constexpr const char* pauseGame = "pauseGame";
inline constexpr const char* gotoRechargeView = "gotoRechargeView";
inline constexpr const char* switchTarget = "switchTarget";
inline constexpr const char* payIndex = "payIndex";  // getter name -> index
inline constexpr const char* requestTalismanList = "requestTalismanList";
inline constexpr const char* requestNewMarketingList = "requestNewMarketingList";
inline constexpr const char* analyzeId = "analyzeId";  // GameAnalyzeID[name]
// getChannelId(code, platform) of the channel table module game.config.ChannelTable -> text
inline constexpr const char* channelId = "channelId";
// GameData.RebirthLevel[record].levelData[level].property of game.data.RebirthLevel -> table
inline constexpr const char* rebirthRow = "rebirthRow";
// getter name, method name, status, body: the reply to a main game manager's method
inline constexpr const char* mainGameReply = "mainGameReply";
}  // namespace MainGameOp
