#include "src/object/manager/GameSceneDraw.h"

#include "platform/engine/ControlButton.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/render/Renderer.h"
#include "platform/script/ScriptHost.h"
#include "src/common/ScriptArgs.h"
#include "src/ui/UIManager.h"

namespace GameSceneDraw {
namespace {

constexpr int kDrawTag = 0x5ce0;

class RectNode : public yr::Node {
public:
    yr::Color4B fill;
    void draw(yr::Renderer& r, const yr::DrawState& s) override {
        yr::Color4B c = fill;
        c.a = static_cast<uint8_t>(c.a * s.opacity);
        r.fillRect(yr::Rect(0, 0, getContentSize().width, getContentSize().height), s.transform, c);
    }
};

yr::Node::Ptr root() { return UIManager::Instance ? UIManager::Instance->getGameRootNode() : nullptr; }
float num(const yr::ScriptCall& c, size_t i) { return i < c.size() ? static_cast<float>(c[i].asReal()) : 0.0f; }

}  // namespace

void install() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& host = yr::ScriptHost::instance();
    host.registerFunction("GameSceneDraw.rect", [](const yr::ScriptCall& c) -> yr::ValueList {
        auto parent = root();
        if (!parent) return {};
        auto n = std::make_shared<RectNode>();
        n->fill = {static_cast<uint8_t>(num(c, 4)), static_cast<uint8_t>(num(c, 5)), static_cast<uint8_t>(num(c, 6)), 255};
        n->setAnchorPoint({0, 0});
        n->setPosition({num(c, 0), num(c, 1)});
        n->setContentSize({num(c, 2), num(c, 3)});
        n->setTag(kDrawTag);
        parent->addChild(n);
        return {};
    });
    host.registerFunction("GameSceneDraw.label", [](const yr::ScriptCall& c) -> yr::ValueList {
        auto parent = root();
        if (!parent || c.size() < 1) return {};
        auto l = yr::Label::create(c[0].toString(), "Arial", c.size() > 3 ? num(c, 3) : 24.0f);
        if (!l) return {};
        l->setPosition({num(c, 1), num(c, 2)});
        l->setTag(kDrawTag);
        parent->addChild(l);
        return {};
    });
    host.registerFunction("GameSceneDraw.button", [](const yr::ScriptCall& c) -> yr::ValueList {
        ScriptArgs::check(c, "GameSceneDraw.button", "snnfn?s?");
        auto parent = root();
        if (!parent) return {};
        auto b = yr::ControlButton::create(c[0].asString(), "Arial", c.size() > 4 ? num(c, 4) : 24.0f);
        if (!b) return {};
        // The press runs the script function; an error in it goes up to the frame loop's guard.
        b->addHandleOfControlEvent([fn = c[3]](yr::ControlButton*, int) {
            yr::Value keep = fn;  // the press may remove the button
            keep.call();
        },
                                   yr::kControlEventTouchUpInside);
        b->setTouchPriority(UIPriority::MainButton);
        b->setPosition({num(c, 1), num(c, 2)});
        b->setTag(kDrawTag);
        if (c[5].isString()) b->setName(c[5].asString());  // so that a finger can find it
        parent->addChild(b);
        return {};
    });
    host.registerFunction("GameSceneDraw.clear", [](const yr::ScriptCall&) -> yr::ValueList {
        if (auto parent = root())
            while (parent->getChildByTag(kDrawTag)) parent->removeChildByTag(kDrawTag);
        return {};
    });
}

}  // namespace GameSceneDraw
