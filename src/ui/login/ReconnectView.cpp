#include "src/ui/login/ReconnectView.h"

#include <cmath>

#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/object/manager/LoginUi.h"
#include "src/ui/UIFactory.h"
#include "src/utils/TextFormat.h"

using namespace yr;

namespace {
const Size kBoxSize{300, 130};
constexpr float kTextLeftOfCentre = 30;
constexpr float kTimeGap = 5;
constexpr int kTextWord = 350;
constexpr int kTimeWord = 351;  // format text of one number, the seconds left

YRLabel::Ptr boxLabel(const std::string& text) {
    return createLabelWithStringFontSizeColorAndDimension(text, "Arial", float(FSIZE("Size3")),
                                                          FCOLOR("ColorBlack3"));
}

// A whole number of seconds as an integer, so "%d" formats take it.
Value secondsValue(double s) {
    return s == std::floor(s) ? Value(static_cast<long long>(s)) : Value(s);
}
}  // namespace

ReconnectView::Ptr ReconnectView::create() {
    return std::make_shared<ReconnectView>();
}

ReconnectView::ReconnectView() {
    viewName = "ReconnectView";
    Size size = VisibleRect::getScaleSize(kBoxSize);
    SetSize(size);
    frame = createScale9SpriteWithFrameNameAndSize(RES(Value("login_commom_editFrame.png")), size);
    if (frame) {
        rootNode->addChild(frame);
        VisibleRect::relativePosition(frame.get(), rootNode.get(), LAYOUT_CENTER);
    }
    textLabel = boxLabel(MainGameCalls::current().word(kTextWord));
    textLabel->setName("reconnectText");
    rootNode->addChild(textLabel, 1);
    VisibleRect::relativePosition(textLabel.get(), rootNode.get(), LAYOUT_CENTER,
                                  Vec2(-kTextLeftOfCentre, 0));
}

ReconnectView::~ReconnectView() {
    endCountDown();
}

void ReconnectView::startCountDown(const Value& seconds) {
    endCountDown();
    if (!seconds.isNumber() || !(seconds.asReal() > 0)) return;
    left_ = seconds.asReal();
    setLeftTime(secondsValue(left_));
    std::weak_ptr<bool> alive = aliveToken();
    countSchedule = Director::getInstance().scheduler().schedule(
        [this, alive](float) {
            if (!alive.expired()) tick();
        },
        1.0f);
}

void ReconnectView::tick() {
    left_ -= 1;
    if (left_ >= 0)
        setLeftTime(secondsValue(left_));
    else
        endCountDown();
}

void ReconnectView::setLeftTime(const Value& seconds) {
    if (!seconds.isNumber()) return;
    // A main-game text used as a format: only through the checked formatter.
    yr::ValueList args(1, seconds);
    std::string text = formatText(MainGameCalls::current().word(kTimeWord), args);
    if (!timeLabel) {
        timeLabel = boxLabel(text);
        timeLabel->setName("reconnectTime");
        rootNode->addChild(timeLabel, 1);
    } else {
        timeLabel->setString(text);
    }
    VisibleRect::relativePosition(timeLabel.get(), textLabel.get(),
                                  LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y, Vec2(kTimeGap, 0));
}

void ReconnectView::endCountDown() {
    if (countSchedule != kNoTimer) Director::getInstance().scheduler().unschedule(countSchedule);
    countSchedule = kNoTimer;
}
