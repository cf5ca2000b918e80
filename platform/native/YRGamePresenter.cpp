#include "platform/native/YRGamePresenter.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRGameSimulator.h"

YRGameScene::YRGameScene(std::string name) : sceneName_(std::move(name)) {
    setName(sceneName_);
    setContentSize(yr::Director::getInstance().getWinSize());
}

void YRGameScene::addSceneEventHandler(int code, EventHandler fn) {
    if (fn) handlers_.emplace(code, std::move(fn));
}

void YRGameScene::registerScriptTouchHandler(TouchHandler fn, bool multiTouch, int priority,
                                             bool swallow) {
    if (!fn) return;
    touch_.push_back({fn, multiTouch, priority, swallow});
    // Asked by the dispatcher only while this scene hangs under the running stage.
    yr::Director::getInstance().touchDispatcher().addScriptHandler(
        this, [fn](const std::string& phase, float x, float y) { return fn(phase, x, y) != 0; },
        multiTouch, priority, swallow);
}

void YRGameScene::addUILayer(const yr::Node::Ptr& layer) {
    if (!layer) {
        yr::logNilChild("YRGameScene:addUILayer");
        return;
    }
    addChild(layer, nextLayerZ_++);
}

void YRGameScene::fireEvent(int code) {
    // Copy first: a handler may add handlers.
    std::vector<EventHandler> due;
    auto [b, e] = handlers_.equal_range(code);
    for (auto it = b; it != e; ++it) due.push_back(it->second);
    auto keep = std::static_pointer_cast<YRGameScene>(ptr());
    for (auto& fn : due) fn(this, code, sceneName_);
}

YRGamePresenter* YRGamePresenter::shared() {
    static YRGamePresenter presenter;
    return &presenter;
}

YRGamePresenter* YRGameSimulator::getGamePresenter() { return YRGamePresenter::shared(); }

YRGamePresenter::YRGamePresenter() : stage_(yr::Scene::create()) {}

YRGamePresenter::~YRGamePresenter() = default;

std::shared_ptr<YRGameScene> YRGamePresenter::addAndGetScene(const std::string& name) {
    auto& slot = scenes_[name];
    if (!slot) slot = std::make_shared<YRGameScene>(name);
    return slot;
}

std::shared_ptr<YRGameScene> YRGamePresenter::getScene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second;
}

void YRGamePresenter::switchTo(const std::string& name) {
    auto next = getScene(name);
    if (!next) {
        yr::log("YRGamePresenter:switchTo no scene named " + name);
        return;
    }
    auto& director = yr::Director::getInstance();
    if (director.getRunningScene() != stage_) director.replaceScene(stage_);
    if (next == current_) return;
    auto old = current_;
    if (old) {
        old->fireEvent(YRGameScene::kEventExit);
        // Detached, not cleaned up: the scene is entered again later.
        stage_->removeChild(old.get(), false);
    }
    current_ = next;
    stage_->addChild(next);
    next->fireEvent(YRGameScene::kEventEnter);
}

void YRGamePresenter::reset() {
    if (current_) stage_->removeChild(current_.get(), true);
    current_.reset();
    scenes_.clear();
}
