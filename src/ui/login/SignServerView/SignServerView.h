#pragma once
#include <memory>
#include <string>

#include "platform/engine/ControlButton.h"
#include "src/object/server/ServerObject.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/login/SelectServer/ServerItemNode.h"

class ServerMgr;

// The server entry screen: one server, chosen when the view is built (the last login's, else
// the first recommended one), on a strip that opens the full list; the enter button logs in to
// that server at its current address.
class SignServerView : public LoginBaseUI {
  public:
    using ServerPtr = std::shared_ptr<ServerObject>;
    static constexpr int kServerItemTag = 100;

    static std::shared_ptr<SignServerView> create();
    SignServerView();

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;

    void createRootNode();
    void createRecommendServer();
    void createLoginBtn();
    // The enter button's reaction.
    void enterGame();

    ServerMgr* serverMgr = nullptr;
    ServerPtr loginServer;
    yr::ControlButton::Ptr btnEnterGame;

  private:
    ServerPtr getRecentNode(const std::string& recentIds);
    ServerPtr getRecommendNode();
    yr::Node::Ptr strip_;
    std::unique_ptr<ServerItemNode> item_;
};
