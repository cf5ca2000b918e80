/*
 * Builds the cover in the constructor and takes it down through two timers in a row. show starts
 * the first, deleteScheduler ends it and starts the second, and the second sets bRemove and
 * removes the root. Removal is refused while bRemove is false, and once it is done rootNode is
 * null, which the touch handler and a repeated removal check.
 */
#include "src/ui/LoadingSence.h"

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginGameDef.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {
// The white-label build and the editions have their own pictures; every other code the default.
std::string coverPicture() {
    int code = YRGameConfig::getInstance()->getQDCode1();
    // Code 40003 gets its own picture; 40005 gets the default unless EditionLoadingBg lists it.
    bool own = code == 4001 || (code >= 40001 && code <= 40004) || EditionLoadingBg.count(code);
    return own ? getLoadingBgResFor(Value(code)) : "loginUi/login/login_loading_swith_scene.jpg";
}
}  // namespace

LoadingSence::LoadingSence() {
    rootNode = Layer::create();
    rootNode->setContentSize(Director::getInstance().getVisibleSize());
    rootNode->registerScriptTouchHandler(
        [this](const std::string& e, float x, float y) { return touchHandler(e, x, y); }, false,
        UIPriority::LoadingHUD, true);

    background = createSpriteWithFileName(coverPicture());
    if (background) {
        G_setBigScale(background);
        rootNode->addChild(background);
        VisibleRect::relativePosition(background.get(), rootNode.get(), LAYOUT_CENTER);
    }
    font = createSpriteWithFrameName(RES(Value("login_loadSence_font.png")));
    if (font) {
        rootNode->addChild(font, 1);
        VisibleRect::relativePosition(font.get(), rootNode.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, 150));
    }
    // The node the next dot stands to the right of: the text first, then the last dot made. A dot
    // whose picture is missing is skipped and leaves no gap.
    Node* prev = font.get();
    for (int i = 0; i < 3; ++i) {
        auto dot = createSpriteWithFrameName(RES(Value("login_loadSence_point.png")));
        if (!dot) continue;
        dot->setOpacity(0);
        rootNode->addChild(dot, 1);
        if (prev) {
            VisibleRect::relativePosition(dot.get(), prev, LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y,
                                          Vec2(prev == font.get() ? 0 : 5, 0));
        }
        prev = dot.get();
        point.push_back(dot);
    }
    // Dot i fades in, a short pause; after the third all vanish and 0.2 s pass with none. Each dot
    // runs its own loop of the same length, so the three stay in step.
    const float step = fadeIn + time, cycle = 3 * step + 0.2f;
    // With fadeIn 0.2 and time 0.05, step is 0.25 and cycle 0.95. Dot 1 waits 0.25, fades in for
    // 0.2, stays for 0.3 and vanishes at 0.75 like the others; the last 0.2 completes the cycle.
    for (size_t i = 0; i < point.size(); ++i) {
        std::vector<FiniteTimeAction::Ptr> loop;
        if (i > 0) loop.push_back(DelayTime::create(step * float(i)));
        loop.push_back(FadeIn::create(fadeIn));
        loop.push_back(DelayTime::create(3 * step - step * float(i) - fadeIn));
        loop.push_back(CallFuncN::create([](Node* n) { n->setOpacity(0); }));
        loop.push_back(DelayTime::create(cycle - 3 * step));
        point[i]->runAction(RepeatForever::create(Sequence::create(std::move(loop))));
    }
}

LoadingSence::~LoadingSence() {
    // Without this the removal below would return at once.
    bRemove = true;
    removeLoadingSence();
    // Still needed when the root is already gone: the removal then returns early, and a timer left
    // running would call into a destroyed object.
    stopTimers();
}

void LoadingSence::stopTimers() {
    auto& s = Director::getInstance().scheduler();
    s.unschedule(removeId);
    s.unschedule(rebackId);
    removeId = rebackId = kNoTimer;
}

void LoadingSence::show() {
    // While the first timer runs, another show changes nothing and does not restart the delay.
    if (removeId != kNoTimer) return;
    bRemove = false;
    removeId =
        Director::getInstance().scheduler().schedule([this](float) { deleteScheduler(); }, delay);
}

void LoadingSence::deleteScheduler() {
    Director::getInstance().scheduler().unschedule(removeId);
    removeId = kNoTimer;
    reBackTimeFun();
}

void LoadingSence::reBackTimeFun() {
    // One second timer at a time: a repeated call does not extend the wait.
    if (rebackId != kNoTimer) return;
    rebackId = Director::getInstance().scheduler().schedule(
        [this](float) {
            bRemove = true;
            removeLoadingSence();
        },
        reBackTime);
}

void LoadingSence::removeLoadingSence() {
    if (!bRemove || !rootNode) return;
    rootNode->unregisterScriptTouchHandler();
    if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
    Director::getInstance().releaseLater(rootNode);
    rootNode = nullptr;
    stopTimers();
}

bool LoadingSence::touchHandler(const std::string&, float x, float y) {
    if (!rootNode || bRemove || !rootNode->isVisible() || !rootNode->getParent()) return false;
    Node* parent = rootNode->getParent();
    Vec2 p = parent->convertToNodeSpace(Vec2(x, y));
    Size ps = parent->getContentSize();
    return Rect(0, 0, ps.width, ps.height).containsPoint(p);
}
