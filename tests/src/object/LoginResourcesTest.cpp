#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"
#include "src/object/manager/LoginResources.h"

namespace {

using yr::Director;

TEST(LoginResources, DeleteLoginResRemovesOnlyTheLoginViewsHandlersAndRunsTwice) {
    auto& touches = Director::getInstance().touchDispatcher();
    auto loginView = yr::Node::create();
    auto button = yr::Node::create();
    loginView->addChild(button);
    auto mainGame = yr::Node::create();
    auto uiRoot = yr::Node::create();
    auto claim = [](yr::TouchPhase, const yr::Touch&) { return true; };
    auto hView = touches.addHandler(loginView.get(), claim, false, 0, true);
    auto hButton = touches.addHandler(button.get(), claim, false, 0, true);
    auto hGame = touches.addHandler(mainGame.get(), claim, false, 0, true);
    auto hRoot = touches.addHandler(uiRoot.get(), claim, false, 0, true);

    std::vector<std::string> released;
    int nameLists = 0;
    LoginResources::Hooks hooks{
        [&](const std::string& name) { return name == "LoginView" ? loginView.get() : nullptr; },
        [&](const std::string& name) { released.push_back(name); }, [&] { ++nameLists; }};
    LoginResources::deleteLoginRes(hooks);
    EXPECT_FALSE(touches.hasHandler(hView));
    EXPECT_FALSE(touches.hasHandler(hButton));
    EXPECT_TRUE(touches.hasHandler(hGame));
    EXPECT_TRUE(touches.hasHandler(hRoot));
    EXPECT_EQ(released, LoginResources::loginViews());
    EXPECT_EQ(nameLists, 1);

    LoginResources::deleteLoginRes(hooks);  // the second run finds nothing of the login left
    EXPECT_TRUE(touches.hasHandler(hGame));
    EXPECT_TRUE(touches.hasHandler(hRoot));
    touches.removeHandler(hGame);
    touches.removeHandler(hRoot);
}

}  // namespace
