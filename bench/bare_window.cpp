// The reference for the start-up figure: a bare window of the same engine and host that shows
// one picture (the fetch screen's background) and nothing else. Takes login-client's host
// options (--headless, --quit-after, ...).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/DesktopHost.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/HostOptions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

int main(int argc, char** argv) {
    auto parsed = yr::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "bare_window: %s\n", parsed.error.c_str());
        return 2;
    }
    return yr::runDesktopHost(
        *parsed.options,
        [] {
            yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) + "/assets");
            auto& d = yr::Director::getInstance();
            auto scene = yr::Scene::create();
            auto picture = yr::Sprite::create("loginUi/login/loading.jpg");
            if (picture) {
                yr::Size win = d.getWinSize();
                picture->setPosition(yr::Vec2(win.width / 2, win.height / 2));
                scene->addChild(picture);
            }
            d.runWithScene(scene);
        },
        nullptr);
}
