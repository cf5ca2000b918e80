#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scheduler.h"
#include "platform/engine/Value.h"
#include "platform/native/BinaryStream.h"
#include "src/gameevent/ActionEventHandler.h"
#include "src/utils/PropertyTable.h"

class LoginManager;

// The handler of the login's four game-server messages: results (one rule table, first match
// wins), the role list, role deletion and the role login with its enter-game sequence. Bound
// for the whole run.
class LoginActionHandler : public ActionEventHandler {
public:
    static constexpr float kTickSeconds = 0.05f;
    static constexpr int kEnterTick = 12;

    // What a rule sees of one result.
    struct Result {
        int requestId;
        int32_t errCode;
        int64_t code;  // errCode + 2^32
    };
    struct Rule {
        const char* name;
        std::function<bool(const Result&)> when;
        std::function<void(LoginActionHandler&, const Result&)> then;
    };
    // The result rules in order.
    static const std::vector<Rule>& resultRules();
    // The module batches of the enter-game ticks (tick -> module names; empty ticks absent).
    static const std::vector<std::pair<int, std::vector<std::string>>>& moduleBatches();

    struct Services {
        std::function<LoginManager*()> loginManager;
        std::function<bool()> inLoginScene;
        std::function<int64_t()> nowSeconds;
        std::function<void(bool)> setNeedExtend;
        std::function<void(int step)> requestStepStatistics;
        std::function<void()> requestCanGetReward;
        std::function<void(const std::string& action)> submitUserData;  // the SDK role report
        std::function<void(const std::string& sceneName)> switchScene;
        std::function<bool()> sdkPath;
        std::function<void(const std::string& serverId)> logLoginServer;  // analytics, SDK path
        std::function<void(const std::string& name)> setPlayerName;       // SDK, with payments
        std::function<void(const std::string& picture)> loadTexture;
        // The native SDK offers a pause handler: give it.
        std::function<bool(std::function<void()>)> setSdkPauseHandler;
    };

    LoginActionHandler();
    explicit LoginActionHandler(Services services, bool bind = true);
    ~LoginActionHandler() override;

    void onLoginResult(iBinaryReader& r);
    static void saveErrorInfo(const yr::Value& v, int64_t now);
    void onCharacterGet(iBinaryReader& r);
    void onEnterSelectRoleView();
    void onCharacterDelete(iBinaryReader& r);
    void onCharacterLogin(iBinaryReader& r);
    void onCommonResult(int requestId, int32_t errCode);
    void onMountResult(int requestId, int32_t errCode);

    // Enter-game sequence state.
    int count = 0;
    yr::TimerId onCharacterLoginSchId = yr::kNoTimer;

private:
    struct Entry {
        yr::Value heroId;
        PropertyTable props;
        int newRole = 0;
        // As the property getters give them (numbers stay numbers, texts stay texts).
        yr::Value cellX, cellY, sceneId;
    };
    void tick();
    void enterGame();
    void stopSequence();

    Services services_;
    Entry entry_;
    std::vector<Handle> handles_;
    std::vector<int> ids_;
};
