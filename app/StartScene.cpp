#include "app/StartScene.h"

#include <cmath>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"

namespace app {
namespace {

// A round emblem drawn in code, so the start scene needs no asset files.
yr::Texture2D::Ptr emblem(int n) {
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            bool ring = r > 0.8f && r <= 1.0f;
            p[0] = uint8_t(ring ? 250 : 200 - 120 * r);
            p[1] = uint8_t(ring ? 200 : 60 + 40 * (1 - dy));
            p[2] = uint8_t(ring ? 60 : 40);
            p[3] = r <= 1.0f ? 255 : 0;
        }
    return yr::Texture2D::createFromPixels(n, n, px.data());
}

yr::Texture2D::Ptr panel() {
    const int n = 24;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool edge = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            p[0] = edge ? 197 : 30, p[1] = edge ? 184 : 34, p[2] = edge ? 105 : 52;
            p[3] = edge ? 255 : 220;
        }
    return yr::Texture2D::createFromPixels(n, n, px.data());
}

}  // namespace

yr::Node::Ptr makeStartScene() {
    yr::Size win = yr::Director::getInstance().getWinSize();
    auto scene = yr::Node::create();
    scene->setContentSize(win);

    auto frame = yr::Scale9Sprite::createWithSpriteFrame(
        yr::SpriteFrame::create(panel(), yr::Rect(0, 0, 24, 24)), yr::Rect(6, 6, 12, 12));
    frame->setPreferredSize(yr::Size(520, 360));
    frame->setPosition(win.width / 2, win.height / 2);
    scene->addChild(frame);

    auto logo = yr::Sprite::createWithTexture(emblem(128));
    logo->setPosition(win.width / 2, win.height / 2 + 90);
    scene->addChild(logo);

    auto title = yr::Label::createWithTTF("登录游戏 · 选择服务器", "微软雅黑", 36);
    title->setColor(yr::Color3B{255, 216, 0});
    title->setPosition(win.width / 2, win.height / 2 - 20);
    scene->addChild(title);

    auto sub = yr::Label::createWithTTF("版本：1.0.0.0   资源版本：0.1.0.0", "Arial", 20,
                                        yr::Size(440, 0), yr::TextHAlignment::Center);
    sub->setColor(yr::Color3B{221, 215, 198});
    sub->setPosition(win.width / 2, win.height / 2 - 80);
    scene->addChild(sub);
    return scene;
}

}  // namespace app
