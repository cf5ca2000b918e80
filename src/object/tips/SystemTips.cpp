/*
 * Turns the tip held by TipsManager into a node, shows it on a layer and takes it off when its
 * time is up. The constructor binds EventTipsInsert to insertTips; the event carries only the
 * kind, while text, size and duration come from the manager's current record. insertTips shifts
 * the older tips with layoutStack, puts the new one under them and starts a timer that ends in
 * removeTip. A tip leaves stack_ and the layer together.
 */
#include "src/object/tips/SystemTips.h"

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/tips/TipsManager.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"
#include "src/utils/stringUtils.h"

using namespace yr;

namespace {
constexpr float kBaseRise = 120;

// Kinds drawn on the plate: none, and the two kinds that name the plated forms.
bool platedKind(std::optional<int> type) {
    return !type || *type == int(E_TipsType::common) || *type == int(E_TipsType::emphasize);
}
}  // namespace

SystemTips::SystemTips(std::optional<int>) {
    rootNode = Layer::create();
    rootNode->setContentSize(Director::getInstance().getVisibleSize());
    if (GlobalEventSystem) {
        binding_ = GlobalEventSystem->Bind(std::string(GameEvent::EventTipsInsert),
                                           [this](const ValueList& args) {
                                               if (!rootNode) return;
                                               std::optional<int> type;
                                               // A nil or missing argument leaves the kind empty,
                                               // and platedKind then chooses the plate.
                                               if (!args.empty() && args[0].isNumber())
                                                   type = int(args[0].asInt());
                                               insertTips(type);
                                           });
    }
}

SystemTips::~SystemTips() {
    for (auto& t : stack_) {
        // The pending timer holds this object's pointer, so it is stopped before the object goes.
        t->stopAllActions();
        t->setVisible(false);
        if (t->getParent()) t->removeFromParentAndCleanup(true);
    }
    stack_.clear();
    if (rootNode->getParent()) rootNode->removeFromParentAndCleanup(true);
    Director::getInstance().releaseLater(rootNode);
    if (GlobalEventSystem && binding_) GlobalEventSystem->UnBind(binding_);
}

void SystemTips::insertTips(std::optional<int> type) {
    TipsManager* manager = UIManager::Instance ? UIManager::Instance->tipsManager() : nullptr;
    if (!manager || !manager->getCurrentTips()) return;
    const TipsRecord& rec = *manager->getCurrentTips();
    auto label = createRichLabel(rec.viewsize);
    label->clearAll();
    for (const auto& w : rec.msg) {
        // The builders escape the text: a tip can never open a link or any other element.
        if (auto markup =
                stringUtils::wrapRich(Value(w.word), Value(w.color), Value(double(rec.fontsize))))
            label->appendFormatText(*markup);
    }
    Node::Ptr tip = label;
    if (platedKind(type)) {
        // A 200 x 20 label gets a 205 x 25 plate and is placed at (102.5, 12.5) on it; without the
        // sprite the bare label is the tip.
        Size ls = label->getContentSize();
        auto plate = createScale9SpriteWithFrameNameAndSize("countDownBg.png",
                                                            Size(ls.width + 5, ls.height + 5));
        if (plate) {
            plate->addChild(label);
            label->setPosition((ls.width + 5) / 2, (ls.height + 5) / 2);
            tip = plate;
        }
    }
    tip->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Room is made before the insert, so the stack never exceeds kMaxTips. Stopping the evicted
    // tip's actions also cancels its timer.
    if (int(stack_.size()) >= kMaxTips) {
        Node::Ptr oldest = stack_.back();
        stack_.pop_back();
        oldest->stopAllActions();
        oldest->removeFromParentAndCleanup(true);
    }
    // Must run before the new tip is placed: it lifts the older ones, and the new position is
    // measured from the newest of them. With two tips 30 high, the older moves to 150 above the
    // middle and the new one lands at 150 - 15 - 15 = 120.
    layoutStack();
    Size layer = rootNode->getContentSize();
    Vec2 centre(layer.width / 2, layer.height / 2);
    if (stack_.empty()) {
        tip->setPosition(centre + Vec2(0, kBaseRise));
    } else {
        const Node::Ptr& newest = stack_.front();
        float y = newest->getPositionY() - newest->getBoundingBox().size.height / 2 -
                  tip->getBoundingBox().size.height / 2;
        tip->setPosition(newest->getPositionX(), y);
    }
    rootNode->addChild(tip);
    stack_.insert(stack_.begin(), tip);
    Node* raw = tip.get();
    tip->runAction(Sequence::create(DelayTime::create(rec.duration),
                                    CallFunc::create([this, raw] { removeTip(raw); })));
}

void SystemTips::layoutStack() {
    if (stack_.empty()) return;
    Size layer = rootNode->getContentSize();
    Vec2 centre(layer.width / 2, layer.height / 2);
    Node* below = nullptr;
    for (auto& t : stack_) {
        float h = t->getBoundingBox().size.height;
        if (!below) {
            t->setPosition(centre + Vec2(0, kBaseRise + h));
        } else {
            // Positions are tip centres, so two neighbours touch when they are half of each height
            // apart.
            float y = below->getPositionY() + below->getBoundingBox().size.height / 2 + h / 2;
            t->setPosition(below->getPositionX(), y);
        }
        below = t.get();
    }
}

void SystemTips::removeTip(Node* tip) {
    for (auto it = stack_.begin(); it != stack_.end(); ++it) {
        // The pointer is only compared here, so a tip no longer in the stack changes nothing.
        if (it->get() != tip) continue;
        // Holds the tip through the erase and the removal from its parent, until releaseLater
        // takes it, because this runs inside the tip's own action.
        Node::Ptr keep = *it;
        stack_.erase(it);
        keep->setVisible(false);
        keep->removeFromParentAndCleanup(true);
        Director::getInstance().releaseLater(keep);
        return;
    }
}
