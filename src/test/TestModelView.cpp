/*
 * Lets a developer page through equipment and wing models shown by the main game, and keep notes
 * of combinations. Rows fetched through TestGlue are filtered into lists by TestRules, and the
 * buttons move one index per list. A step that changes the index goes through show, which passes
 * the part, refId and current gender to the main game and displays the caption it returns. Records
 * gather in markList until they are output.
 */
#include "src/test/TestModelView.h"

#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"
#include "src/test/TestGlue.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

namespace {

// A missing answer and one that is not a list both become an empty vector, so callers can loop
// without checking.
std::vector<Value> rows(const char* op) {
    auto r = TestGlue::game().first(op);
    return r && r->isList() ? r->asList() : std::vector<Value>{};
}

void tip(const std::string& text) {
    if (UIManager::Instance) UIManager::Instance->showSystemTips(TipsMessage(text));
}

// Anything that is not a number counts as 0. A row with an unreadable level therefore passes the
// level limit.
int number(const Value& v) {
    return v.isNumber() ? int(v.asInt()) : 0;
}

}  // namespace

std::shared_ptr<TestModelView> TestModelView::create() {
    return std::make_shared<TestModelView>();
}

TestModelView::TestModelView() {
    viewName = kKey;
    TestGlue::loadData();
    initFullScreen();
    heroModelView = createLabelWithConfig({"Arial", "Size4", "ColorWhite1"}, "heroModelView");
    heroModelView->setName("testModelHero");
    rootNode->addChild(heroModelView, 1);
    VisibleRect::relativePosition(heroModelView.get(), rootNode.get(), LAYOUT_CENTER);
    buildLists();
    initButtons();
}

void TestModelView::buildLists() {
    std::vector<TestRules::EquipRow> equips;
    for (const auto& r : rows(TestGameOp::equipRows)) {
        // Columns are refId, level, area and gender; a shorter row is skipped because c[3] is read
        // below.
        if (!r.isList() || r.asList().size() < 4) continue;
        const auto& c = r.asList();
        equips.push_back({c[0].toString(), number(c[1]), c[2].toString(), number(c[3])});
    }
    std::vector<TestRules::WingRow> wings;
    for (const auto& r : rows(TestGameOp::wingRows)) {
        if (!r.isList() || r.asList().size() < 2) continue;
        wings.push_back({r.asList()[0].toString(), number(r.asList()[1])});
    }
    lists = TestRules::buildModelLists(equips, wings);
    // Indexes count from 1, so 1 means lists.weapons[0]. They are reset together with the lists
    // they point into.
    weaponIndex = clothesIndex = wingIndex = 1;
    log("TestModelView: " + std::to_string(lists.all.size()) + " models");
}

void TestModelView::initButtons() {
    struct Row {
        const char* label;
        const char* name;
        void (TestModelView::*action)();
    };
    static const Row kRows[] = {
        {"翅膀", "testModelWing", &TestModelView::nextWing},
        {"武器", "testModelWeapon", &TestModelView::nextWeapon},
        {"衣服", "testModelClothes", &TestModelView::nextClothes},
        {"记录当前", "testModelRecord", &TestModelView::recordCurrent},
        {"输出记录", "testModelOutput", &TestModelView::outputRecords},
    };
    float top = 80;
    for (const auto& row : kRows) {
        auto button = createButtonWithFramename(RES(Value("btn_1_select.png")));
        if (!button) continue;
        button->setTitleLabel(createLabelWithConfig({"Arial", "Size2", "ColorWhite1"}, row.label));
        button->setName(row.name);
        std::weak_ptr<bool> alive = aliveToken();
        auto action = row.action;
        // The handler holds a bare this, so it first checks through the weak token that the view
        // still exists. The action is copied into the handler rather than reached through the loop
        // variable.
        button->addHandleOfControlEvent(
            [this, alive, action](ControlButton*, int) {
                if (alive.expired()) return;
                callOut([&] { (this->*action)(); });
            },
            kControlEventTouchUpInside);
        rootNode->addChild(button, 2);
        VisibleRect::relativePosition(button.get(), rootNode.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(0, -top));
        // Stacks the buttons downwards: with a height of 40 they sit 80, 130 and 180 below the
        // top.
        top += button->getContentSize().height + 10;
    }
}

void TestModelView::show(const std::string& part, const std::string& refId) {
    auto caption = TestGlue::game().first(TestGameOp::modelViewSet,
                                          {Value(part), Value(refId), Value(gender)});
    // If the main game gives no caption, the label falls back to text such as "wing=" plus the
    // refId.
    heroModelView->setString(caption ? caption->toString() : part + "=" + refId);
    VisibleRect::relativePosition(heroModelView.get(), rootNode.get(), LAYOUT_CENTER);
}

// After the last wing the index returns to 1 and the tip appears along with the first wing. With
// an empty list only the tip appears: changed is false, so the list is not read. Weapons and
// clothes step the same way.
void TestModelView::nextWing() {
    auto step = TestRules::next(wingIndex, int(lists.wings.size()));
    wingIndex = step.index;
    if (step.tip) tip("已是最后一个翅膀");
    if (step.changed) show("wing", lists.wings[size_t(wingIndex - 1)]);
}

void TestModelView::nextWeapon() {
    auto step = TestRules::next(weaponIndex, int(lists.weapons.size()));
    weaponIndex = step.index;
    if (step.tip) tip("已是最后一个武器");
    if (step.changed) show("weapon", lists.weapons[size_t(weaponIndex - 1)]);
}

void TestModelView::nextClothes() {
    auto step = TestRules::next(clothesIndex, int(lists.clothes.size()));
    clothesIndex = step.index;
    if (step.tip) tip("已是最后一个衣服");
    if (!step.changed) return;
    // Set before show, which sends gender with the refId. The value stays in force for later wings
    // and weapons too, until the next change of clothes.
    gender = lists.clothesGender[size_t(clothesIndex - 1)];
    show("clothes", lists.clothes[size_t(clothesIndex - 1)]);
}

void TestModelView::recordCurrent() {
    // Stores finished text, not indexes, so later stepping does not alter earlier records.
    markList.push_back(TestRules::recordLine(lists, weaponIndex, clothesIndex, wingIndex));
}

void TestModelView::outputRecords() {
    if (UIManager::Instance) UIManager::Instance->showTextList(markList);
    // Emptied so that the next output starts a new batch.
    markList.clear();
}

void TestModelView::onCheck() {
    std::vector<std::string> missing;
    // Asks the main game about each listed id; any answer that is not truthy puts the id among the
    // missing.
    for (const auto& id : lists.all)
        if (!TestGlue::game().truthy(TestGameOp::modelExists, {Value(id)})) missing.push_back(id);
    std::vector<std::string> out;
    out.push_back(missing.empty() ? "All File Completed" : "-------- File Missing --------");
    out.insert(out.end(), missing.begin(), missing.end());
    if (UIManager::Instance) UIManager::Instance->showTextList(out);
    for (const auto& line : out) log(line);
}
