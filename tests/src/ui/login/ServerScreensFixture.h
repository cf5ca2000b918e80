#pragma once
// The two server screens on the UI test scene, with a login world whose server manager keeps
// the recent servers in a map and records every connect, the system's notice manager and the
// login UI handler that registers the views and opens them on their events.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/native/YRRichLabel.h"
#include "src/LoginWorld.h"
#include "src/config/LoginWords.h"
#include "src/config/UserDefaultKey.h"
#include "src/gameevent/GameEvent.h"
#include "src/gameevent/LoginUIHandler.h"
#include "src/object/manager/NotifyManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/object/tips/SystemTips.h"
#include "src/ui/login/SelectServer/AllServerView.h"
#include "src/ui/login/SignServerView/SignServerView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/ui/UITestScene.h"

// One server of a made-up list: id, name and orders follow the number (so the show order of
// server n is n when the list holds 1..N).
struct TestServer {
    int id;
    std::string name;
    int port;
    std::string state = "2";  // JSON text of the state value
    bool recommended = false;
};

inline std::string serverListJson(const std::vector<TestServer>& servers) {
    std::string j = R"({"serversList":[)";
    for (size_t i = 0; i < servers.size(); ++i) {
        const auto& s = servers[i];
        j += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(s.id) + R"(,"name":")" +
             s.name + R"(","ip":"127.0.0.1","port":)" + std::to_string(s.port) + R"(,"state":)" +
             s.state + R"(,"orders":)" + std::to_string(s.id) +
             (s.recommended ? R"(,"isRecommend":1)" : "") + "}";
    }
    return j + "]}";
}

// Servers 1..n named prefix + id, port base + id; the ids in `recommended` are recommended.
inline std::vector<TestServer> numberedServers(int n, const std::vector<int>& recommended = {},
                                               const std::string& prefix = "S",
                                               int portBase = 7000) {
    std::vector<TestServer> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({i, prefix + std::to_string(i), portBase + i, "2",
                       std::find(recommended.begin(), recommended.end(), i) != recommended.end()});
    return out;
}

class ServerScreensTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        std::ifstream in(std::string(LOGIN_SOURCE_DIR) + "/assets/texts/login_words_neutral.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_EQ(Config::loadNeutralTexts(text.str()), "");
        savedList = LoginWorld::creationList();
        LoginWorld::creationList() = {
            {"ServerMgr", LoginWorld::Slot::ServerMgr,
             [this] {
                 ServerMgr::Services s{
                     [this](const std::string& k) { return store[k]; },
                     [this](const std::string& k, const std::string& v) { store[k] = v; },
                     [] {},
                     [] { return false; },
                     [](int) {},
                     nullptr,
                     nullptr,
                     [this](const yr::Value& ip, const yr::Value& port, const yr::Value& id) {
                         connects.push_back(ip.toString() + ":" + port.toString() + " " +
                                            id.toString());
                     }};
                 return std::shared_ptr<void>(std::make_shared<ServerMgr>(s));
             }},
            {"NotifyManager", LoginWorld::Slot::NotifyManager,
             [] { return std::shared_ptr<void>(std::make_shared<NotifyManager>()); }},
            {"LoginUIHandler", LoginWorld::Slot::UIHandler,
             [] { return std::shared_ptr<void>(std::make_shared<LoginUIHandler>()); }},
        };
        LoginWorld::New();
    }
    void TearDown() override {
        UIManager::destroy();
        LoginWorld::destroy();
        LoginWorld::creationList() = savedList;
        UITestScene::TearDown();
    }

    ServerMgr* servers() { return LoginWorld::Instance->getServerMgr(); }
    void list(const std::vector<TestServer>& s) {
        ASSERT_TRUE(servers()->parseData(serverListJson(s)));
    }
    // Shows a view anew: released first, so that it is built from the current store and list.
    template <class View>
    View* fresh(const std::string& key) {
        ui->releaseUI(key);
        settle();
        ui->showUI(key);
        return dynamic_cast<View*>(ui->getViewByName(key).get());
    }
    // Another view first, then this one again by its event: an entry of a view that lives.
    void reenter(const std::string& key) {
        bool all = key == "AllServerView";
        GlobalEventSystem->Fire(all ? GameEvent::EVENT_SELECTSIGNSERVER_UI
                                    : GameEvent::EVENT_SELECTALLSERVER_UI);
        GlobalEventSystem->Fire(all ? GameEvent::EVENT_SELECTALLSERVER_UI
                                    : GameEvent::EVENT_SELECTSIGNSERVER_UI);
    }
    std::vector<std::string> tipTexts() {
        std::vector<std::string> out;
        if (!ui->getSystemTips()) return out;
        for (const auto& tip : ui->getSystemTips()->getTips()) {
            auto* l = dynamic_cast<yr::YRRichLabel*>(tip.get());
            if (!l && !tip->getChildren().empty())
                l = dynamic_cast<yr::YRRichLabel*>(tip->getChildren()[0].get());
            if (l) out.push_back(l->plainText());
        }
        return out;
    }
    // The text of the label `label` under the shown node `node`, or "<none>".
    static std::string textUnder(yr::Node* node, const std::string& label = "itemName") {
        auto* l = node ? dynamic_cast<yr::Label*>(screens::find(node, label)) : nullptr;
        return l ? l->getString() : "<none>";
    }

    std::map<std::string, std::string> store;
    std::vector<std::string> connects;
    std::vector<LoginWorld::Creation> savedList;
};
