#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

class YRGamePresenter;

// A named scene of the game presenter. It lives as long as the presenter and can be entered and
// left any number of times: leaving detaches it (its timers pause), it is never cleaned up.
class YRGameScene : public yr::Node {
public:
    static constexpr int kEventEnter = 1;
    static constexpr int kEventExit = 2;
    // (scene, event code, scene name)
    using EventHandler = std::function<void(YRGameScene*, int, const std::string&)>;
    // Touch handler of the scripts: (phase "began"/"moved"/"ended"/"cancelled", x, y) -> claim.
    using TouchHandler = std::function<int(const std::string& phase, float x, float y)>;

    explicit YRGameScene(std::string name);
    const std::string& sceneName() const { return sceneName_; }

    // code 1 = enter, 2 = exit; several handlers per code run in the order added.
    void addSceneEventHandler(int code, EventHandler fn);
    // Registers a touch handler of the scene with the engine's touch dispatcher (multi-touch
    // flag, priority, swallow flag; an answer other than 0 to "began" claims the touch). It is
    // asked only while the scene is current.
    void registerScriptTouchHandler(TouchHandler fn, bool multiTouch, int priority, bool swallow);
    // Adds a UI root node as one of the scene's layers (on top of those added before).
    void addUILayer(const yr::Node::Ptr& layer);

    struct TouchRegistration {
        TouchHandler fn;
        bool multiTouch = false;
        int priority = 0;
        bool swallow = false;
    };
    const std::vector<TouchRegistration>& touchHandlers() const { return touch_; }
    void fireEvent(int code);

private:
    std::string sceneName_;
    std::multimap<int, EventHandler> handlers_;
    std::vector<TouchRegistration> touch_;
    int nextLayerZ_ = 0;
};

// Holds the named scenes and switches between them. The scene shown is a child of one stage
// node that the presenter makes the director's running scene.
class YRGamePresenter {
public:
    // The one presenter of the process (also what YRGameSimulator::getGamePresenter gives).
    static YRGamePresenter* shared();
    YRGamePresenter();
    ~YRGamePresenter();
    YRGamePresenter(const YRGamePresenter&) = delete;
    YRGamePresenter& operator=(const YRGamePresenter&) = delete;

    // The scene of that name, made on first ask.
    std::shared_ptr<YRGameScene> addAndGetScene(const std::string& name);
    std::shared_ptr<YRGameScene> getScene(const std::string& name) const;
    // Exit event of the current scene, then enter event of the new one; both have run when this
    // returns. A name without a scene is logged and changes nothing; the current name again
    // does nothing.
    void switchTo(const std::string& name);
    std::shared_ptr<YRGameScene> currentScene() const { return current_; }
    const yr::Node::Ptr& stage() const { return stage_; }

    // Tests: forget every scene.
    void reset();

private:
    std::map<std::string, std::shared_ptr<YRGameScene>> scenes_;
    std::shared_ptr<YRGameScene> current_;
    yr::Node::Ptr stage_;
};
