#pragma once
// Drives screens the way a player does: finds nodes by name in the running scene, taps, drags
// and swipes them through the real touch dispatcher, and writes a headless screenshot per
// screen to <build>/screens/<key>.png with a pixel probe that it is not blank.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/render/OffscreenRenderer.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIManager.h"

namespace screens {

inline bool shown(const yr::Node* n) {
    return yr::isShownWithAncestors(n);
}

inline yr::Node* find(yr::Node* root, const std::string& name, bool onlyShown = true) {
    return yr::findNamed(root, name, onlyShown);
}

inline yr::Node* runningRoot() {
    return yr::Director::getInstance().getRunningScene().get();
}

// A shown node of the running scene by name, or null.
inline yr::Node* named(const std::string& name) {
    return find(runningRoot(), name);
}

// The centre of a node in world space.
inline yr::Vec2 centreOf(const yr::Node* n) {
    yr::Size s = n->getContentSize();
    return n->convertToWorldSpace(yr::Vec2(s.width / 2, s.height / 2));
}

inline yr::TouchDispatcher& touches() {
    return yr::Director::getInstance().touchDispatcher();
}

// A tap on the centre of the shown node `name`; false (and a test failure) when there is none.
inline bool tap(const std::string& name) {
    yr::Node* n = named(name);
    EXPECT_NE(n, nullptr) << "no shown node named " << name;
    if (!n) return false;
    touches().tap(centreOf(n));
    return true;
}

// A finger put down on the node's centre, moved by (dx, dy) in `steps` moves, and lifted.
inline bool drag(const std::string& name, float dx, float dy, int steps = 4) {
    yr::Node* n = named(name);
    EXPECT_NE(n, nullptr) << "no shown node named " << name;
    if (!n) return false;
    yr::Vec2 p = centreOf(n);
    touches().touchBegan(0, p);
    for (int i = 1; i <= steps; ++i)
        touches().touchMoved(
            0, yr::Vec2(p.x + dx * float(i) / float(steps), p.y + dy * float(i) / float(steps)));
    touches().touchEnded(0, yr::Vec2(p.x + dx, p.y + dy));
    return true;
}

inline std::filesystem::path screensDir() {
    std::filesystem::path dir = std::filesystem::path(LOGIN_BINARY_DIR) / "screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Draws the running scene offscreen and writes screens/<key>.png. Returns how many distinct
// colours a coarse grid of probes found: a blank (one colour) frame gives 1.
inline int shoot(const std::string& key, int width = 960, int height = 640) {
    auto r = yr::OffscreenRenderer::create(width, height);
    EXPECT_TRUE(r);
    if (!r) return 0;
    auto& d = yr::Director::getInstance();
    r->setClearColor(yr::Color4B{0, 0, 0, 255});
    d.setRenderer(r.get());
    d.drawFrame();
    std::string path = (screensDir() / (key + ".png")).string();
    EXPECT_TRUE(r->saveScreenshot(path)) << path;
    std::map<uint32_t, int> colours;
    for (int y = 4; y < height; y += 16)
        for (int x = 4; x < width; x += 16) {
            yr::Color4B c = r->pixelAt(x, y);
            colours[(uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b]++;
        }
    d.setRenderer(nullptr);
    return int(colours.size());
}

// The message boxes shown on the dialog layer, oldest first.
inline std::vector<MessageBox*> boxes() {
    std::vector<MessageBox*> out;
    if (!UIManager::Instance) return out;
    for (const auto& c : UIManager::Instance->getDialogRootNode()->getChildren())
        if (auto* kept = std::any_cast<LoginBaseUI::Ptr>(&c->userData()); kept && shown(c.get()))
            if (auto* b = dynamic_cast<MessageBox*>(kept->get())) out.push_back(b);
    return out;
}

// A tap on the button of a message box that reports `id`.
inline bool tapBoxButton(MessageBox* box, int id) {
    for (const auto& b : box->getBtns())
        if (b.id == id && b.obj) {
            touches().tap(centreOf(b.obj.get()));
            return true;
        }
    ADD_FAILURE() << "no button " << id;
    return false;
}

}  // namespace screens
