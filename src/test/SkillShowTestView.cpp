/*
 * Builds an in-game panel for trying out skill animations: a scrolling skill table, a profession
 * tab bar and an attack button, with monsters placed near the hero to hit. The constructor just
 * hangs the root node on the dialog layer; the owner then calls initTableView, buildSkillList,
 * initProfessionIdChoiceBar, initSkillUseBtn and createPlayer. skillViewList is the data behind
 * the table, and a tap on a cell stores the choice in curSkill, which useSkill later turns into
 * one request to the main game. Hero state is asked for afresh through TestGlue::game() and not
 * kept, so positions and direction are those of the moment.
 */
#include "src/test/SkillShowTestView.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "src/common/MainGame.h"
#include "src/config/ConfigMgr.h"
#include "src/test/TestGlue.h"
#include "src/test/TestRules.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {
// Sizes before screen scaling; the table's height is four cells, 4 * 102 = 408.
const Size kCell{150, 102};
const Size kTable{150, 408};
// Indexed by profession id minus one, so the order must follow the ids 1 to 3.
constexpr int kProfessionModels[] = {1006, 1008, 1010};
constexpr const char* kMonsterRef = "monster_23";
constexpr int kMonsterModel = 3003;

Size scaled(Size s) {
    return VisibleRect::getScaleSize(s);
}
// A value that is not a number gives the fallback, so a nil field in the game's answer does not
// stop the caller.
int number(const Value& v, int fallback = 0) {
    return v.isNumber() ? int(v.asInt()) : fallback;
}
}  // namespace

std::shared_ptr<SkillShowTestView> SkillShowTestView::create() {
    return std::make_shared<SkillShowTestView>();
}

// The other UI is hidden before this view's root joins the dialog layer. Without a UIManager the
// root stays unattached, but the view can still be built.
SkillShowTestView::SkillShowTestView() {
    viewName = "SkillShowTestView";
    TestGlue::loadData();
    if (UIManager::Instance) UIManager::Instance->hideAllUI();
    rootNode->setContentSize(Director::getInstance().getVisibleSize());
    rootNode->setName("skillShowTestView");
    if (UIManager::Instance) {
        auto dialog = UIManager::Instance->getDialogRootNode();
        dialog->addChild(rootNode);
        VisibleRect::relativePosition(rootNode.get(), dialog.get(),
                                      LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y);
    }
}

// The alive token goes first, so callbacks that hold a weak pointer to it return before they touch
// this object. The table's handlers capture `this` as well and are cleared while the table still
// exists. Skill nodes are detached one by one because they may sit inside table cells, not
// directly under rootNode.
SkillShowTestView::~SkillShowTestView() {
    expireAliveToken();
    if (tabelView) tabelView->setDataHandler(nullptr), tabelView->setTableViewHandler(nullptr);
    for (auto& e : skillViewList)
        if (e.node) e.node->removeFromParent();
    skillViewList.clear();
    if (rootNode) rootNode->removeFromParent();
}

// The game answers with a list in the order id, x, y, direction, profession. A failed call or a
// list shorter than five gives nothing, and callers then do nothing or use a default. A profession
// that is not a number counts as 1, the other numbers as 0.
std::optional<SkillShowTestView::Hero> SkillShowTestView::hero() {
    auto r = TestGlue::game().call(TestGameOp::heroState);
    if (!r || r->size() < 5) return std::nullopt;
    return Hero{(*r)[0], number((*r)[1]), number((*r)[2]), number((*r)[3]), number((*r)[4], 1)};
}

// The table pulls its content through one callback, which returns 1 while the view lives and 0
// once it is gone. The scaled cell size is captured by value because the callback outlives this
// call. Call this before buildSkillList, which reloads the table made here.
void SkillShowTestView::initTableView() {
    Size cell = scaled(kCell);
    std::weak_ptr<bool> alive = aliveToken();
    tabelView = createTableView(
        [this, alive, cell](int event, YRTableView* table, int index, YRTableData* data) {
            if (alive.expired()) return 0;
            switch (event) {
                case kTableCellSizeForIndex:
                case kCellSizeForTable:
                    data->setSize(cell);
                    break;
                case kTableCellAtIndex:
                    data->setCell(createCell(table, index));
                    break;
                case kNumberOfCellsInTableView:
                    // Read from the list at each request, so reloadData picks up a rebuilt list
                    // without a new handler.
                    data->setIndex(int(skillViewList.size()));
                    break;
                default:
                    break;
            }
            return 1;
        },
        scaled(kTable));
    tabelView->setName("skillTable");
    tabelView->setClippingToBounds(true);
    // A tap may come without a cell, and one may arrive after the view is gone; both are dropped.
    tabelView->setTableViewHandler([this, alive](YRTableView*, YRTableViewCell* c, float, float) {
        if (alive.expired() || !c) return;
        int index = c->getIndex();
        callOut([&] { selectSkill(index); });
    });
    rootNode->addChild(tabelView, 1);
    VisibleRect::relativePosition(tabelView.get(), rootNode.get(),
                                  LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y);
    // The title is placed against the table's top edge, so the table must be positioned first.
    auto title = createScale9SpriteWithFrameNameAndSize(RES(Value("squares_bg1.png")), cell);
    if (title) {
        auto label = createLabelWithStringFontSizeColorAndDimension(
            "选择技能", "Arial", float(FSIZE("Size5")) * VisibleRect::YRGetScale(),
            FCOLOR("ColorWhite1"));
        title->addChild(label);
        VisibleRect::relativePosition(label.get(), title.get(), LAYOUT_CENTER);
        rootNode->addChild(title, 1);
        VisibleRect::relativePosition(title.get(), tabelView.get(),
                                      LAYOUT_CENTER_X | LAYOUT_TOP_OUTSIDE);
    }
}

// Old nodes are taken off their parents before the list is cleared, since a table cell may still
// hold them and would go on showing them. When the call fails or gives no list, the table ends up
// empty.
void SkillShowTestView::buildSkillList() {
    for (auto& e : skillViewList)
        if (e.node) e.node->removeFromParent();
    skillViewList.clear();
    auto rows = TestGlue::game().first(TestGameOp::skillRows);
    if (rows && rows->isList())
        for (const auto& r : rows->asList()) {
            // A row needs reference id, icon and name, in that order; a shorter one is skipped
            // without ending the loop.
            if (!r.isList() || r.asList().size() < 3) continue;
            const auto& c = r.asList();
            createSkillView(c[0].toString(), c[1].toString(), c[2].toString());
        }
    if (!tabelView) return;
    // The reload comes after the list is complete, because the count and the cells are read from
    // skillViewList.
    tabelView->reloadData();
    tabelView->scroll2Cell(0, false);
}

// Adds the entry to skillViewList itself; the returned node need not be stored. A skill without a
// picture gets no entry, so table indexes follow skillViewList and not the game's rows: if the
// second of three rows has no icon, the third row becomes index 1.
Node::Ptr SkillShowTestView::createSkillView(const std::string& refId, const std::string& icon,
                                             const std::string& name) {
    auto path = ICON(Value(icon));
    Sprite::Ptr picture = path ? createSpriteWithFileName(*path) : nullptr;
    if (!picture) {
        log("SkillShowTestView: no icon for " + refId + ", left out");
        return nullptr;
    }
    Size cell = scaled(kCell);
    auto label = createLabelWithStringFontSizeColorAndDimension(
        name, "Arial", float(FSIZE("Size4")) * VisibleRect::YRGetScale(), FCOLOR("ColorWhite1"));
    auto node = Node::create();
    node->setName("skill_" + refId);
    // The node is taller than a cell by the label's height, which leaves room for the name under
    // the picture.
    node->setContentSize(Size(cell.width, cell.height + label->getContentSize().height));
    if (auto frame =
            createScale9SpriteWithFrameNameAndSize(RES(Value("squares_formBg2.png")), cell)) {
        node->addChild(frame);
        VisibleRect::relativePosition(frame.get(), node.get(), LAYOUT_CENTER);
    }
    node->addChild(picture, 1);
    VisibleRect::relativePosition(picture.get(), node.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE);
    node->addChild(label, 1);
    VisibleRect::relativePosition(label.get(), picture.get(),
                                  LAYOUT_CENTER_X | LAYOUT_BOTTOM_OUTSIDE);
    // The marker starts hidden and selectSkill switches it. It may be null when its frame is not
    // found, so users of the entry test it first.
    auto marker = createSpriteWithFrameName(RES(Value("forging_selected.png")));
    if (marker) {
        marker->setRotation(180);
        marker->setVisible(false);
        node->addChild(marker, 2);
        VisibleRect::relativePosition(marker.get(), node.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_CENTER_Y);
    }
    skillViewList.push_back({node, marker, refId, true});
    return node;
}

// Reuses the table's cell for the index or makes a new one. The entry's node is attached the first
// time its index is asked for; needsCell is then cleared, so later requests do not add the same
// node to a parent twice. An index outside the list gives a cell without content.
YRTableViewCell::Ptr SkillShowTestView::createCell(YRTableView* table, int index) {
    auto cell = table ? table->dequeueCell(index) : nullptr;
    if (!cell) {
        cell = YRTableViewCell::create();
        cell->setContentSize(scaled(kCell));
    }
    cell->setIndex(index);
    if (index >= 0 && index < int(skillViewList.size())) {
        auto& entry = skillViewList[size_t(index)];
        if (entry.needsCell && entry.node) {
            entry.needsCell = false;
            cell->addChild(entry.node);
            VisibleRect::relativePosition(entry.node.get(), cell.get(), LAYOUT_CENTER);
        }
    }
    return cell;
}

// The old marker is hidden before the new one is shown, so tapping the selected row again leaves
// it marked. At the start curSkill.index is -1 and there is no old marker to hide.
void SkillShowTestView::selectSkill(int index) {
    if (index < 0 || index >= int(skillViewList.size())) return;
    if (curSkill.index >= 0 && curSkill.index < int(skillViewList.size()))
        if (auto& m = skillViewList[size_t(curSkill.index)].marker) m->setVisible(false);
    curSkill = {skillViewList[size_t(index)].refId, index};
    if (auto& m = skillViewList[size_t(index)].marker) m->setVisible(true);
}

// Makes one button for each profession id from 1 to 3. If a button cannot be made, the method
// returns before the tab bar exists, leaving tagView null and curId unchanged. Each handler
// captures its own p by value, since the loop variable is gone when the tap comes.
void SkillShowTestView::initProfessionIdChoiceBar() {
    std::vector<ControlButton::Ptr> buttons;
    std::weak_ptr<bool> alive = aliveToken();
    for (int p = 1; p <= 3; ++p) {
        auto b = createButtonWithFramename(RES(Value("btn_2_normal.png")),
                                           RES(Value("btn_2_select.png")));
        if (!b) return;
        b->setName("skillProfession" + std::to_string(p));
        b->setTitleLabel(
            createLabelWithConfig({"Arial", "Size2", "ColorWhite1"},
                                  MainGame::getProfessionNameById(p).value_or(std::to_string(p))));
        b->addHandleOfControlEvent(
            [this, alive, p](ControlButton*, int) {
                if (alive.expired()) return;
                callOut([&] { chooseProfession(p); });
            },
            kControlEventTouchUpInside);
        buttons.push_back(b);
    }
    tagView = createTabView(buttons, 15, tab_horizontal);
    tagView->setName("skillProfessionTabs");
    rootNode->addChild(tagView, 1);
    VisibleRect::relativePosition(tagView.get(), rootNode.get(),
                                  LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, 20));
    // Starts on the hero's own profession, or on 1 when there is no hero. Tabs count from zero, so
    // profession 2 selects tab 1.
    curId = hero() ? hero()->professionId : 1;
    if (curId >= 1 && curId <= 3) tagView->setSelIndex(curId - 1);
}

// Choosing the current profession again is ignored, which avoids loading the same model twice.
// Choosing 2 while curId is 1 asks for kProfessionModels[1], model 1008.
void SkillShowTestView::chooseProfession(int professionId) {
    if (professionId < 1 || professionId > 3 || professionId == curId) return;
    curId = professionId;
    TestGlue::game().call(TestGameOp::heroShowModel, {Value(kProfessionModels[professionId - 1])});
}

void SkillShowTestView::initSkillUseBtn() {
    auto b = createButtonWithFramename(RES(Value("main_attack.png")));
    if (!b) return;
    b->setName("skillUseBtn");
    std::weak_ptr<bool> alive = aliveToken();
    b->addHandleOfControlEvent(
        [this, alive](ControlButton*, int) {
            if (alive.expired()) return;
            callOut([&] { useSkill(); });
        },
        kControlEventTouchUpInside);
    rootNode->addChild(b, 2);
    VisibleRect::relativePosition(b.get(), rootNode.get(),
                                  LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-80, 80));
}

// Owner 0 puts the effect on the hero, any other value on kTargetMonster. The parameter depends on
// the type: a target cell for a transport, harm figures for the other types, and none for a death.
std::optional<Value> SkillShowTestView::createSkillEffect(const std::string& refId, int owner,
                                                          int effectType) {
    auto h = hero();
    if (!h) return std::nullopt;
    Value::Table effect = {{"skillRefId", Value(refId)}, {"effectType", Value(effectType)}};
    if (owner == 0) {
        effect["ownerKind"] = Value("player");
        effect["ownerId"] = h->id;
    } else {
        effect["ownerKind"] = Value("monster");
        effect["ownerId"] = Value(kTargetMonster);
    }
    // The parameter is an absolute cell, not the step: a hero at 40, 50 with a step of 2, 0 gets
    // 42, 50. A direction without a step gives no effect, and useSkill then sends nothing.
    if (effectType == Transport) {
        auto step = TestRules::transportOffset(h->direction);
        if (!step) {
            log("SkillShowTestView: hero direction " + std::to_string(h->direction) +
                " is out of range, no transport");
            return std::nullopt;
        }
        effect["param"] =
            Value(Value::Table{{"x", Value(h->x + step->x)}, {"y", Value(h->y + step->y)}});
    } else if (effectType != Death) {
        // Fixed figures for display, not read from the monster: 100 harm, 800 left of 900.
        effect["param"] = Value(Value::Table{
            {"HarmValue", Value(100)}, {"CurrentValue", Value(800)}, {"MaxValue", Value(900)}});
    }
    return Value(effect);
}

// The transport skill acts on the hero, and any other skill is shown as a critical hit on the test
// monster. Before a row is tapped curSkill holds its default id, so the button works without a
// selection. The use names the monster as target in both cases.
void SkillShowTestView::useSkill() {
    auto h = hero();
    if (!h) return;
    const std::string& refId = curSkill.refId;
    std::optional<Value> effect = refId == kTransportSkill
                                      ? createSkillEffect(refId, 0, Transport)
                                      : createSkillEffect(refId, 1, CriticalHit);
    if (!effect) return;
    Value::Table use = {
        {"skillRefId", Value(refId)},
        {"attackerKind", Value("player")},
        {"attackerId", h->id},
        {"targetKind", Value("monster")},
        {"targetId", Value(kTargetMonster)},
        {"effects", Value(Value::List{*effect})},
    };
    TestGlue::game().call(TestGameOp::showSkillAnimate, {Value(use)});
}

// Places two rows of five monsters relative to the hero: x + 3 to x + 15 at y + 2, and x + 5 to x
// + 25 at y + 12. The first one gets the id testMonster_3_1, which must stay equal to
// kTargetMonster or useSkill has no target. Without a hero there is no base cell and nothing is
// created.
void SkillShowTestView::createPlayer() {
    auto h = hero();
    if (!h) return;
    for (int i = 1; i <= 5; ++i) {
        TestGlue::game().call(
            TestGameOp::createEntity,
            {Value("monster"), Value("testMonster_3_" + std::to_string(i)), Value(1),
             Value(kMonsterRef), Value(Value::List{}), Value(h->x + 3 * i), Value(h->y + 2),
             Value(kMonsterModel), Value(0.8)});
        TestGlue::game().call(
            TestGameOp::createEntity,
            {Value("monster"), Value("testMonster_5_" + std::to_string(i)), Value(1),
             Value(kMonsterRef), Value(Value::List{}), Value(h->x + 5 * i), Value(h->y + 12),
             Value(kMonsterModel), Value(1.0)});
    }
}
