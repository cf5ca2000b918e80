/*
 * Shows one item icon on a plate, holds it for a moment, flies it to a corner and takes it off the
 * scene. The constructor builds the nodes and starts the wait, and onPick answers later
 * EventPickLootItem events by moving the tip up. The timer or the fourth event, whichever comes
 * first, starts fly, which ends in finish. Once flying_ is set, no push or second flight can
 * start.
 */
#include "src/object/tips/SystemTipsWithItem.h"

#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "src/gameevent/GameEvent.h"
#include "src/ui/UIFactory.h"

using namespace yr;

namespace {
// Marks the push movement, so that onPick can replace it without stopping the timer that runs on
// the same node.
constexpr int kPushTag = 0x7197;
SystemTipsWithItem::ItemBoxMaker& maker() {
    static SystemTipsWithItem::ItemBoxMaker m;
    return m;
}
}  // namespace

void SystemTipsWithItem::setItemBoxMaker(ItemBoxMaker m) {
    maker() = std::move(m);
}

SystemTipsWithItem::SystemTipsWithItem(const std::string& itemRefId, int) {
    rootNode = Layer::create();
    rootNode->setContentSize(Size(960, 60));
    rootNode->setTouchEnabled(true);
    auto inner = Layer::create();
    inner->setContentSize(Director::getInstance().getVisibleSize());
    rootNode->addChild(inner);
    VisibleRect::relativePosition(inner.get(), rootNode.get(), LAYOUT_CENTER);
    plate = createSpriteWithFrameName("login_squares_itemBg.png");
    if (!plate) plate = Node::create();
    inner->addChild(plate);
    VisibleRect::relativePosition(plate.get(), inner.get(), LAYOUT_RIGHT_INSIDE, Vec2(-250, 0));
    VisibleRect::relativePosition(plate.get(), inner.get(), LAYOUT_CENTER_Y, Vec2(0, -100));
    if (maker()) {
        if (auto icon = maker()(itemRefId)) {
            plate->addChild(icon);
            Size ps = plate->getContentSize();
            icon->setPosition(ps.width / 2, ps.height / 2);
        }
    }
    if (GlobalEventSystem)
        binding_ = GlobalEventSystem->Bind(std::string(GameEvent::EventPickLootItem),
                                           [this](const ValueList&) { onPick(); });
    rootNode->runAction(Sequence::create(DelayTime::create(1), FadeOut::create(0.1f),
                                         CallFunc::create([this] { fly(); })));
}

SystemTipsWithItem::~SystemTipsWithItem() {
    if (GlobalEventSystem && binding_) GlobalEventSystem->UnBind(binding_);
    binding_.reset();
    if (rootNode) {
        rootNode->stopAllActions();
        if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
        Director::getInstance().releaseLater(rootNode);
    }
}

void SystemTipsWithItem::onPick() {
    if (flying_) return;
    ++counter_;
    // The first three events push; the fourth cuts the wait short and starts the flight.
    if (counter_ >= 4) {
        fly();
        return;
    }
    // Pushes that overlap add up: each one moves on from where the last one was going.
    if (!pushTarget_) pushTarget_ = rootNode->getPosition();
    // Starting at y 100, a first event aims at 170; a second one during that 0.2 s move aims at
    // 240, wherever the node is by then.
    pushTarget_->y += 70;
    rootNode->stopActionByTag(kPushTag);
    auto move = MoveTo::create(0.2f, *pushTarget_);
    move->setTag(kPushTag);
    rootNode->runAction(move);
}

void SystemTipsWithItem::fly() {
    if (flying_) return;
    flying_ = true;
    // Ends any push and, when an event started the flight, the timer that would call fly again.
    rootNode->stopAllActions();
    if (GlobalEventSystem && binding_) GlobalEventSystem->UnBind(binding_);
    binding_.reset();
    Size v = Director::getInstance().getVisibleSize();
    // The goal is 90 from the left and 90 below the visible top, so (90, 550) for a height of 640,
    // in the space of the root's parent. The plate moves in its own parent's space, so the point
    // is converted through world space.
    Vec2 target =
        plate->getParent()
            ? plate->getParent()->convertToNodeSpace(
                  rootNode->getParent()
                      ? rootNode->getParent()->convertToWorldSpace(Vec2(90, v.height - 90))
                      : Vec2(90, v.height - 90))
            : Vec2(90, v.height - 90);
    BezierConfig c{Vec2(600, target.y), Vec2(600, target.y), target};
    plate->runAction(Sequence::create(EaseIn::create(BezierTo::create(0.8f, c), 4),
                                      FadeOut::create(0.1f),
                                      CallFunc::create([this] { finish(); })));
}

void SystemTipsWithItem::finish() {
    // Only the nodes leave the scene; this object keeps rootNode until it is destroyed.
    rootNode->setVisible(false);
    if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
}
