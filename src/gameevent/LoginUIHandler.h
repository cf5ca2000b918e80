#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/gameevent/GameEventHandler.h"
#include "src/ui/LoginBaseUI.h"

class ReconnectView;

// The glue from the login's game events to its screens: registers the view keys, shows views
// and calls their operations on events, and owns the start-up sequence behind the fetch screen,
// the result-code tips while no hero is in the game and the one reconnect box.
class LoginUIHandler : public GameEventHandler {
  public:
    struct ViewKey {
        const char* key;
        std::function<LoginBaseUI::Ptr()> create;
    };
    // Keys in registration order (the first registration of a key wins).
    static const std::vector<ViewKey>& viewKeys();

    LoginUIHandler();
    ~LoginUIHandler() override;
    LoginUIHandler(const LoginUIHandler&) = delete;
    LoginUIHandler& operator=(const LoginUIHandler&) = delete;

    void registerErrorCodeEvent(EventFunc fn);
    void onError(const yr::Value& requestId, const yr::Value& code);
    void hideInitView();
    void handle_getServerList(const LoginBaseUI::Ptr& view, const yr::Value& code);
    void handleShowGetServerListView();
    // EventReconnect: the reconnect box shown and counting down, or removed.
    void handleReconnect(bool show, const yr::Value& seconds);

    // The handle of the EventErrorCode binding while it is held.
    std::optional<EventHandle> eventErrorCode;
    std::shared_ptr<ReconnectView> reconnectView;

  private:
    void on(const char* event, EventFunc fn);
    void showView(const char* key);
    void noteAppVersion();
    void bindUpdateEvents();
};
