#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TipsManager;
class LoginManager;
class ServerMgr;
class NotifyManager;
class StatisticsMgr;
class LoginSettingMgr;

// Root of the login logic: creates and owns, for the whole run, the login's managers and the
// handlers of game events, game messages and HTTP replies, in the order of creationList().
class LoginWorld {
public:
    // Where a created object goes: a manager field, or one of the two handler lists.
    enum class Slot {
        TipsManager,
        LoginManager,
        ServerMgr,
        NotifyManager,
        StatisticsMgr,
        LoginSettingMgr,
        UIHandler,      // appended to uiHandler
        ActionHandler,  // appended to actionHandler
        Other,          // made and kept (the test robot), reached through its own class
    };
    using Make = std::function<std::shared_ptr<void>()>;
    struct Creation {
        std::string name;
        Slot slot;
        Make make;
        // Made only when this says so (nothing = always).
        std::function<bool()> when = nullptr;
    };

    // The creation list, in creation order; each manager or handler of the login is one line.
    static std::vector<Creation>& creationList();

    // Makes the one login world (Instance first, then every line of the list).
    static LoginWorld* New();
    static LoginWorld* Instance;
    // Tests: drop the world and everything it owns.
    static void destroy();

    TipsManager* getTipsManager() const { return get<TipsManager>(Slot::TipsManager); }
    LoginManager* getLoginManager() const { return get<LoginManager>(Slot::LoginManager); }
    ServerMgr* getServerMgr() const { return get<ServerMgr>(Slot::ServerMgr); }
    NotifyManager* getNotifyManager() const { return get<NotifyManager>(Slot::NotifyManager); }
    StatisticsMgr* getStatisticsMgr() const { return get<StatisticsMgr>(Slot::StatisticsMgr); }
    LoginSettingMgr* getLoginSettingMgr() const { return get<LoginSettingMgr>(Slot::LoginSettingMgr); }

    void addUIHandler(std::shared_ptr<void> handler) { uiHandler.push_back(std::move(handler)); }
    void addActionHandler(std::shared_ptr<void> handler) { actionHandler.push_back(std::move(handler)); }
    // Make the handlers of their list's lines.
    void initUIHandler();
    void initActionHandler();

    // The handler lists only keep the handlers alive.
    std::vector<std::shared_ptr<void>> uiHandler;
    std::vector<std::shared_ptr<void>> actionHandler;

    ~LoginWorld();

private:
    LoginWorld() = default;
    void build();
    void makeLines(Slot only);
    template <class T>
    T* get(Slot s) const { return static_cast<T*>(managers_[static_cast<size_t>(s)].get()); }

    std::shared_ptr<void> managers_[static_cast<size_t>(Slot::Other) + 1];
    std::vector<std::shared_ptr<void>> others_;
};

// The test robot is made: the build enables test markers and its data file "myAuto.txt" exists
// in external storage.
bool robotWanted();
