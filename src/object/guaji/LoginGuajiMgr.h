#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scheduler.h"
#include "platform/engine/Value.h"
#include "src/gameevent/GameEventHandler.h"
#include "src/object/guaji/LoginGuajiFiles.h"
#include "src/object/server/ServerObject.h"

// The robot's switch: every step of the walk and the recording run only while it is on.
extern bool gNeedGuaji;

// The test login robot: walks the login screens by itself (full server list, server login,
// role login or creation) and records each run that enters the game in myAuto.txt and
// output.txt. It fires events and calls the managers; it never touches a screen. Made by the
// login world only with test markers on and myAuto.txt present; switched on by "on": true there.
class LoginGuajiMgr : public GameEventHandler {
  public:
    using ServerPtr = std::shared_ptr<ServerObject>;
    // What the robot needs of the rest of the system; the default constructor wires the login
    // world's managers, the UI manager, the SDK bridge, the main game's hero and the data folder.
    struct Services {
        std::function<std::vector<ServerPtr>()> serverList;
        std::function<void(const ServerPtr&)> handleServerLogin;
        std::function<ServerPtr()> selectedServer;
        // The character id of the role in slot 1 to 3, nil for an empty slot.
        std::function<yr::Value(int slot)> roleId;
        std::function<void(const yr::Value& id, int width, int height)> requestCharactorLogin;
        std::function<void(int profession, int gender, const yr::Value& name)>
            requestCharactoCreate;
        // A new random name from the role creation screen; nothing when the screen is absent.
        std::function<std::optional<std::string>()> drawHeroName;
        std::function<std::pair<int, int>()> visibleSize;
        std::function<std::string()> sdkInfo;
        std::function<std::string()> heroName;
        // The folder of both files, ending in "/".
        std::function<std::string()> folder;
        std::function<bool()> testMarkers;
    };

    static LoginGuajiMgr* Instance;

    LoginGuajiMgr();
    explicit LoginGuajiMgr(Services services);
    ~LoginGuajiMgr() override;
    LoginGuajiMgr(const LoginGuajiMgr&) = delete;
    LoginGuajiMgr& operator=(const LoginGuajiMgr&) = delete;

    // Reads myAuto.txt, sets the switch (test markers and "on": true), binds the name clash and
    // the hero-entered events.
    void init();
    // A login screen was entered with its view key.
    void doStep(const std::string& stepName);
    // Cancels a pending step timer, then runs fn once after the delay on it.
    void doSchedule(std::function<void()> fn, float delaySeconds);
    void autoEnterGame(const std::string& stepName);
    // One role creation request with random choices and the creation screen's new name.
    void createNewRole();
    // Records the run that entered the game.
    void saveInfo();
    bool isNeedGuaji() const { return gNeedGuaji; }
    const nlohmann::ordered_json& getRechargeId() const { return rechargeId; }
    // Cancels the three timers.
    void Delete();

    int index = 1;
    std::optional<std::string> serverId;
    nlohmann::ordered_json rechargeId;
    std::string step;
    yr::TimerId timeoutSchId = yr::kNoTimer;
    yr::TimerId AllServerViewSchId = yr::kNoTimer;
    yr::TimerId createNewRoleSchId = yr::kNoTimer;

  private:
    void onNameClash();
    void serverLoginTick();
    void stopServerLogin();
    void cancel(yr::TimerId& id);
    std::string path(const char* file) const;

    Services services_;
    std::vector<std::optional<EventHandle>> handles_;
    // The role selection step is opening the creation screen and sends its request itself.
    bool openingCreation_ = false;
};
