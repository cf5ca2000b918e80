/*
 * Builds a caption bar on the dialog layer and rewrites its text from a repeating timer. The
 * constructor creates bar and label, attaches them and starts the timer; each tick runs refresh,
 * and the destructor undoes both.
 */
#include "src/test/TestMemAnalyzeMgr.h"

#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {
// The engine keeps no count of its live objects; the source gives 0.
long long liveObjectCount() {
    return 0;
}
}  // namespace

TestMemAnalyzeMgr::TestMemAnalyzeMgr() {
    Size visible = Director::getInstance().getVisibleSize();
    bg = createScale9SpriteWithFrameNameAndSize(RES(Value("squares_formBg2.png")),
                                                Size(visible.width / 2, 40));
    // Without the bar there is no label and no timer either; testSchId stays kNoTimer, which the
    // destructor checks.
    if (!bg) return;
    bg->setName("testMemBar");
    label = createLabelWithConfig({"Arial", "Size2", "ColorYellow1"}, "Memory");
    label->setName("testMemLabel");
    bg->addChild(label);
    VisibleRect::relativePosition(label.get(), bg.get(), LAYOUT_CENTER);
    if (UIManager::Instance) {
        auto dialog = UIManager::Instance->getDialogRootNode();
        dialog->addChild(bg, kZOrder);
        VisibleRect::relativePosition(bg.get(), dialog.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE);
    }
    testSchId =
        Director::getInstance().scheduler().schedule([this](float) { refresh(); }, kRefreshSeconds);
}

TestMemAnalyzeMgr::~TestMemAnalyzeMgr() {
    // The timer's callback holds a bare this, so it must be cancelled before the object is gone.
    if (testSchId != kNoTimer) Director::getInstance().scheduler().unschedule(testSchId);
    testSchId = kNoTimer;
    if (bg) bg->removeFromParent();
}

std::string TestMemAnalyzeMgr::caption(long long count) {
    return "Object Count=" + std::to_string(count);
}

void TestMemAnalyzeMgr::refresh() {
    if (!label || !bg) return;
    label->setString(caption(liveObjectCount()));
    // Centred again because the width changes with the number of digits.
    VisibleRect::relativePosition(label.get(), bg.get(), LAYOUT_CENTER);
}
