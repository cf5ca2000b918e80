#pragma once
#include <functional>
#include <string>
#include <vector>

namespace yr {
class Node;
}

// The login's own resources, freed when the game is entered (deleteLoginRes): its sprite sheets,
// the touch handlers of its views, the random-name lists and the views themselves. Only what the
// login made is touched: the main game's handlers and the UI roots keep theirs. Safe to run
// twice (the second run finds nothing left).
class LoginResources {
public:
    struct Hooks {
        // The root node of a login view that exists, nullptr for one never created.
        std::function<yr::Node*(const std::string& viewName)> viewRoot;
        // Releases a view (UIManager releaseUI).
        std::function<void(const std::string& viewName)> releaseUI;
        // Drops the random-name lists and unloads their modules (removeUserNameInfo).
        std::function<void()> removeUserNameInfo;
    };

    // The six login sprite sheets, in order (initLoginRes).
    static const std::vector<std::string>& plistTable();
    // The login views released on entering the game, in order.
    static const std::vector<std::string>& loginViews();

    static void deleteLoginRes(const Hooks& hooks);
};
