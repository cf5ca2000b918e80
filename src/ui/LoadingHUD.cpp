/*
 * Puts a centred picture on a touch-taking layer and ends the spinner through one scheduler timer.
 * show starts the turning and the timer; when the timer fires, end takes the layer down, sets
 * done_ and calls the hide function last. The layer is not attached to a parent here: the caller
 * adds the root node, and until then touchHandler claims no touch.
 */
#include "src/ui/LoadingHUD.h"

#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

LoadingHUD::LoadingHUD() {
    rootNode = Layer::create();
    rootNode->setContentSize(Director::getInstance().getVisibleSize());
    rootNode->registerScriptTouchHandler(
        [this](const std::string& e, float x, float y) { return touchHandler(e, x, y); }, false,
        UIPriority::LoadingHUD, true);
    loadSprite = createSpriteWithFrameName(RES(Value("login_loading.png")));
    if (loadSprite) {
        rootNode->addChild(loadSprite);
        VisibleRect::relativePosition(loadSprite.get(), rootNode.get(), LAYOUT_CENTER);
    }
}

LoadingHUD::~LoadingHUD() {
    // Also cancels the timer, whose callback holds a bare this.
    removeLoadingHUD();
    rootNode->unregisterScriptTouchHandler();
    Director::getInstance().releaseLater(rootNode);
}

void LoadingHUD::setDelay(std::optional<float> seconds) {
    if (seconds) delay = *seconds;
}

void LoadingHUD::show() {
    if (loadSprite) loadSprite->runAction(RepeatForever::create(RotateBy::create(0.5f, 360)));
    auto& s = Director::getInstance().scheduler();
    // A second show restarts the full delay instead of leaving two timers running.
    s.unschedule(removeId);
    removeId = s.schedule([this](float) { end(); }, delay);
}

// Stop and mark done first: the end function may show or hide a spinner, which deletes this one.
void LoadingHUD::end() {
    // The local copy stays valid even if the function deletes the spinner and the member with it.
    auto fn = hideFunction;
    removeLoadingHUD();
    done_ = true;
    if (fn) fn();
}

bool LoadingHUD::touchHandler(const std::string&, float x, float y) {
    if (!rootNode->isVisible() || !rootNode->getParent()) return false;
    Node* parent = rootNode->getParent();
    Vec2 p = parent->convertToNodeSpace(Vec2(x, y));
    // The touch area is a hole in the cover, given in the parent's coordinates: touches inside it
    // are not claimed.
    if (touchArea && touchArea->containsPoint(p)) return false;
    Size ps = parent->getContentSize();
    return Rect(0, 0, ps.width, ps.height).containsPoint(p);
}

void LoadingHUD::removeLoadingHUD() {
    Director::getInstance().scheduler().unschedule(removeId);
    removeId = kNoTimer;
    if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
}
